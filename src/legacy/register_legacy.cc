#include "legacy/register_legacy.h"

#include "legacy/correction_reason_window.h"
#include "legacy/invoice_options_window.h"
#include "legacy/payments_list_window.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::legacy {

void register_legacy(Registry& r) {
  register_payments_list(r);
  using A = std::vector<Value>&;
  // Argument 1: the caption its opener gives it.
  ui::add_window_class(r, "opcje_fak", [](Context& cx, A args) {
    auto* form = new InvoiceOptionsForm(cx);
    if (!args.empty()) form->setWindowTitle(QString::fromStdString(args[0].text()));
    return form;
  });
  // Arguments: the caption and the proposed reason. The answer is in glob_uw.
  ui::add_window_class(r, "pyt_uw", [](Context& cx, A args) {
    auto* form = new CorrectionReasonForm(cx);
    if (!args.empty()) form->setWindowTitle(QString::fromStdString(args[0].text()));
    if (args.size() > 1) form->propose(args[1].text());
    return form;
  });
}

}  // namespace qel::legacy
