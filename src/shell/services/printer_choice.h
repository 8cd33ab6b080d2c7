// The print dialog's request: every queue of the system, the default one
// current, under the dialog's own title, with the preview and a PDF file
// offered beside them (the only ways out when no printer is installed).
#pragma once
#include "platform/ui/dialog_service.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

// No queues and none current when the system gave no printers.
ui::PrinterRequest printer_request(Context& cx);

}  // namespace qel::shell::services
