#include "shell/services/printer_choice.h"

#include "shell/services/state.h"

namespace qel::shell::services {

ui::PrinterRequest printer_request(Context& cx) {
  State& st = state(cx);
  ui::PrinterRequest r;
  r.title = "Wybierz drukarkę";
  r.offer_file = true;
  if (st.printers) {
    r.names = device::queue_names(*st.printers);
    r.current = device::default_queue(*st.printers).value_or("");
  }
  return r;
}

}  // namespace qel::shell::services
