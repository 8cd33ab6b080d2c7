/*
 * Asks for a printer first and builds the document only once one is chosen, so a missing dialog
 * service or a cancelled choice gives false without calling make. When make yields no document,
 * the answer is false and nothing is printed.
 */
#include "trade/print_choice.h"

#include "platform/core/context.h"
#include "platform/report/printer_output.h"
#include "platform/ui/dialog_service.h"
#include "shell/services/state.h"

namespace qel::trade {

bool print_on_chosen(Context& cx, const std::function<std::optional<report::Document>()>& make) {
  if (!cx.dialogs) return false;
  shell::services::State& st = shell::services::state(cx);
  ui::PrinterRequest r;
  r.title = "Wybierz drukarkę";
  r.names = device::queue_names(*st.printers);
  r.current = device::default_queue(*st.printers).value_or("");
  const auto chosen = cx.dialogs->choose_printer(r);
  if (!chosen) return false;
  auto doc = make();
  return doc && report::print_to(*doc, *chosen, *st.printers, cx.errors());
}

}  // namespace qel::trade
