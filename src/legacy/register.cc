#include "legacy/register.h"

#include <QApplication>

#include "legacy/correction_reason_form.h"
#include "legacy/invoice_options_form.h"
#include "platform/core/registry.h"
#include "trade/pickers.h"

namespace qel::legacy {
namespace {

// Windows need the program's windowing; the console and tools have none.
bool windows_ready() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void register_legacy(Registry& r) {
  // Argument 1: the caption its opener gives it.
  r.add(trade::class_name("opcje_fak"), [](Context& cx, std::vector<Value>& args) {
    if (!windows_ready()) return Value(false);
    InvoiceOptionsForm form(cx);
    if (!args.empty()) form.setWindowTitle(QString::fromStdString(args[0].text()));
    form.exec_modal();
    return Value(true);
  });
  // Arguments: the caption and the proposed reason. The answer is in glob_uw.
  r.add(trade::class_name("pyt_uw"), [](Context& cx, std::vector<Value>& args) {
    if (!windows_ready()) return Value(false);
    CorrectionReasonForm form(cx);
    if (!args.empty()) form.setWindowTitle(QString::fromStdString(args[0].text()));
    if (args.size() > 1) form.propose(args[1].text());
    form.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::legacy
