// The window's side of printing: the document's snapshot and what the
// printout asks handed to DocumentPrint, and the printed marks of a registered
// document (its header file, its workstation row) once the job went out.
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "stock/registration/printing.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

void Desk::pole_druk(int v) {
  if (v != 1 && v != 2) return;
  store::Session& s = *cx_.session;
  if (!s.area(kDokArea)) return;
  save_plk(header_path());
  PrintRequest request;
  request.without_prices = v == 2;
  request.receipt = receipt_description();
  request.pdf_file = pdf_file;
  const Printed printed = DocumentPrint(cx_, registration_snapshot(pole_akt_), request).print();
  printed_layouts.insert(printed_layouts.end(), printed.layouts.begin(), printed.layouts.end());
  if (printed.went_out && trade::var_flag(cx_, "mm_rejestr") &&
      trade::var_num(cx_, "mm_numer") != 0) {
    trade::set_var(cx_, "mm_wydruk", Value(true));
    save_plk(header_path());
    if (station_row(station())) s.replace("STN", {{"po_dr", Value("T")}});
  }
  changed();
}

}  // namespace qel::stock
