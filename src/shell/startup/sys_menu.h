// The menu bar `sys_menu`: the System pad (the three modules and the end of
// work), the Tools pad "Narzędzia pomocnicze" (program information, the
// structure verification popup `hier` with the games popup `games`, access
// codes, printers) and the End pad. It is built once and never changed.
// Every item calls its procedure by name through the registry; an item
// whose procedure is not registered does nothing. The System pad's
// "Zakończenie pracy" ends the program at once, without saving the frame.
#pragma once
#include <QMenuBar>

#include "platform/ui/menu_builder.h"
#include "platform/ui/menu_table.h"

namespace qel {
class Context;
}

namespace qel::shell::startup {

ui::MenuTable sys_menu_table(Context& cx);
ui::Menu sys_menu(Context& cx, QMenuBar& bar);

}  // namespace qel::shell::startup
