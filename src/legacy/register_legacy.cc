/*
 * Fills the registry with the factories of the legacy library's windows, so that they can be
 * opened by class name. A factory creates its form on the heap and returns the pointer. Apart from
 * lista_wpl, which has a registering function of its own, only opcje_fak and pyt_uw read their
 * arguments. Names that the system also uses are registered with the library's prefix.
 */
#include "legacy/register_legacy.h"

#include "legacy/about_window.h"
#include "legacy/cash_desk_window.h"
#include "legacy/category_picker_window.h"
#include "legacy/correction_reason_window.h"
#include "legacy/correction_view_window.h"
#include "legacy/document_view.h"
#include "legacy/invoice_list_window.h"
#include "legacy/invoice_options_window.h"
#include "legacy/monthly_report_window.h"
#include "legacy/payment_entry_window.h"
#include "legacy/payments_list_window.h"
#include "legacy/stock_sheets_window.h"
#include "legacy/stock_text_window.h"
#include "legacy/transfer_list_window.h"
#include "legacy/verify_panel_window.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::legacy {

// Joins the library name and the class name with a dot: "kasa" becomes "biblioteka.kasa".
std::string library_class(const std::string& name) {
  return std::string(kLibrary) + "." + name;
}

void register_legacy(Registry& r) {
  // Registers lista_wpl, whose factory stands beside its window because it has column pairs to
  // unpack.
  register_payments_list(r);
  using A = std::vector<Value>&;
  // Argument 1: the caption its opener gives it.
  ui::add_window_class(r, "opcje_fak", [](Context& cx, A args) {
    auto* form = new InvoiceOptionsForm(cx);
    // The caption is optional: with no arguments the form keeps the title it was constructed with.
    if (!args.empty()) form->setWindowTitle(QString::fromStdString(args[0].text()));
    return form;
  });
  // Arguments: the caption and the proposed reason. The answer is in glob_uw.
  ui::add_window_class(r, "pyt_uw", [](Context& cx, A args) {
    auto* form = new CorrectionReasonForm(cx);
    if (!args.empty()) form->setWindowTitle(QString::fromStdString(args[0].text()));
    // The reason is optional too. The size is tested first because args[1] on a shorter vector is
    // undefined behaviour.
    if (args.size() > 1) form->propose(args[1].text());
    return form;
  });
  ui::add_window_class(r, "pok_doka", [](Context& cx, A) { return new CorrectionViewForm(cx); });
  ui::add_window_class(r, "rej_zapl", [](Context& cx, A) { return new PaymentEntryForm(cx); });
  // One form class serves both reports. The letter has to agree with the registered name, since
  // the constructor derives the object name, rap_spr or rap_kos, from it.
  ui::add_window_class(r, "rap_spr", [](Context& cx, A) { return new MonthlyReportForm(cx, 'S'); });
  ui::add_window_class(r, "rap_kos", [](Context& cx, A) { return new MonthlyReportForm(cx, 'Z'); });
  ui::add_window_class(r, "druk_lfak", [](Context& cx, A) { return new InvoiceListForm(cx); });
  ui::add_window_class(r, "lista_pl", [](Context& cx, A) { return new TransferListForm(cx); });
  ui::add_window_class(r, "info", [](Context& cx, A) { return new AboutForm(cx); });
  ui::add_window_class(
      r, "test_struc", [](Context&, A) { return new VerifyPanelForm(); }, false);
  // The system has a category picker of that name: NEWOBJECT reaches this one.
  ui::add_window_class(r, library_class("rem_rob"),
                       [](Context& cx, A) { return new StockTextForm(cx); });
  // The plain name would claim the one the system uses for its own window; with the prefix the two
  // stay apart.
  ui::add_window_class(r, library_class("rem_drk"),
                       [](Context& cx, A) { return new StockSheetsForm(cx); });
  ui::add_window_class(
      r, library_class("kasa"), [](Context& cx, A) { return new CashDeskForm(cx); }, false);
  ui::add_window_class(r, library_class("pok_dok"),
                       [](Context& cx, A) { return new DocumentViewForm(cx); });
  ui::add_window_class(r, library_class("get_kat"),
                       [](Context& cx, A) { return new CategoryPickerForm(cx); });
}

}  // namespace qel::legacy
