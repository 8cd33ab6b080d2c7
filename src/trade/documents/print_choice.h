// Printing to the printer the user picks in the print dialog: the document
// is made only once a printer is chosen.
#pragma once
#include <functional>
#include <optional>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::trade {

// False without dialogs, when the dialog is left, or when nothing printed.
bool print_on_chosen(Context& cx, const std::function<std::optional<report::Document>()>& make);

}  // namespace qel::trade
