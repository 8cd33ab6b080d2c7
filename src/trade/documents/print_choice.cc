/*
 * Asks for the printer first, then has make build the document and passes both to print_to.
 */
#include "trade/documents/print_choice.h"

#include "platform/core/context.h"
#include "platform/report/printer_output.h"
#include "platform/ui/dialog_service.h"
#include "shell/services/printer_choice.h"
#include "shell/services/state.h"

namespace qel::trade {

bool print_on_chosen(Context& cx, const std::function<std::optional<report::Document>()>& make) {
  if (!cx.dialogs) return false;
  shell::services::State& st = shell::services::state(cx);
  const auto chosen = cx.dialogs->choose_printer(shell::services::printer_request(cx));
  if (!chosen) return false;
  auto doc = make();
  // An empty document or a state without printers gives false here, before print_to would
  // dereference either one.
  return doc && st.printers && report::print_to(*doc, *chosen, *st.printers, cx.errors());
}

}  // namespace qel::trade
