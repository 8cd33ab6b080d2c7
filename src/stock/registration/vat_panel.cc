// The purchase summary panel: its rows filled from vat_summary, laid out by
// the VTST.MEM switches (at most eleven rows), and balanced by balance_vat
// so that a correction of one row moves into the first editable row below
// it and the gross stays.
#include "data/files.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "stock/registration/stock_registration.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr int kRows = VatSummary::kRows;
constexpr int kTaxedRows = VatSummary::kTaxedRows;
constexpr int kMostShown = 11;
constexpr int kRowHeight = 22;

std::string key(int row) {
  return std::string(trade::kRateSuffixes[row - 1]);
}

}  // namespace

void Desk::fill_vat() {
  const VatSummary sum = vat_summary(cx_);
  for (int r = 1; r <= kRows; ++r) {
    set("pole_n" + key(r), Value(sum.net[r]));
    if (r <= kTaxedRows) set("pole_v" + key(r), Value(sum.vat[r]));
  }
  set("pole_brutto", Value(sum.gross));
}

// Shown rows are stacked in row order with no gap for hidden ones: after three shown rows the next
// gets y = 22 * 3 = 66. A row asked for once eleven are shown stays hidden.
void Desk::pole_vat_ref() {
  const int a = static_cast<int>(trade::var_num(cx_, "glob_vat_A", 23));
  const int b = static_cast<int>(trade::var_num(cx_, "glob_vat_B", 8));
  int shown = 0;
  for (int r = 1; r <= kRows; ++r) {
    const std::string k = key(r);
    // Done before the switch is read below, so the rows of these two rates are asked for even when
    // they were switched off.
    if (r <= kTaxedRows && (vat_row_rate(r) == a || vat_row_rate(r) == b))
      trade::set_var(cx_, "vtst_v" + k, Value("1"));
    VatRowPlace& place = vat_rows[r - 1];
    const bool asked = trade::var_text(cx_, "vtst_v" + k) == "1";
    place.shown = asked && shown < kMostShown;
    place.y = place.shown ? kRowHeight * shown : 0;
    if (place.shown) ++shown;
    const bool editable = trade::var_text(cx_, "vtst_" + k) == "1";
    for (const std::string& n : {"pole_n" + k, "pole_v" + k, "lab_" + k}) {
      if (!has(n)) continue;
      c(n).visible = place.shown;
      if (n != "lab_" + k) c(n).enabled = place.shown && editable;
    }
  }
  changed();
}

// Row n and the rows above it stand as typed, and pole_brutto sets what is left for the others.
// With a gross of 123 and row 1 holding 50 + 11.50, the rest is 61.50, and a row of 8 % takes it
// as 56.94 net and 4.56 VAT. With no row to take it, the gross falls to 61.50.
void Desk::ref_vats(int n) {
  if (n < 1 || n > kRows) return;
  VatSummary typed;
  for (int r = 1; r <= kRows; ++r) {
    typed.net[r] = num("pole_n" + key(r));
    if (r <= kTaxedRows) typed.vat[r] = num("pole_v" + key(r));
  }
  typed.gross = num("pole_brutto");
  // A hidden row takes nothing, so the remainder cannot land where the user would not see it; this
  // relies on the places pole_vat_ref gave.
  const VatSummary sum = balance_vat(typed, n, [&](int r) {
    return trade::var_text(cx_, "vtst_" + key(r)) != "0" && vat_rows[r - 1].shown;
  });
  double nets = 0, vats = 0;
  for (int r = 1; r <= kRows; ++r) {
    if (r > n) set("pole_n" + key(r), Value(sum.net[r]));
    if (r > n && r <= kTaxedRows) set("pole_v" + key(r), Value(sum.vat[r]));
    nets += sum.net[r];
    if (r <= kTaxedRows) vats += sum.vat[r];
  }
  set("pole_n", Value(trade::r2(nets)));
  set("pole_v", Value(trade::r2(vats)));
  set("pole_brutto", Value(sum.gross));
  c("bt_rej2").enabled = true;
  changed();
}

// The VAT goes into its field first, since ref_vats reads it back from there to work out the
// remainder.
void Desk::net_typed(int row) {
  if (row < 1 || row > kRows) return;
  if (row <= kTaxedRows)
    set("pole_v" + key(row), Value(trade::r2(num("pole_n" + key(row)) * vat_row_rate(row) / 100)));
  ref_vats(row);
}

// The net is left alone: a VAT typed by hand may differ from net times rate, and the rows below
// absorb the difference.
void Desk::vat_typed(int row) {
  ref_vats(row);
}

// Flips whether the row can be edited. The switches of all 16 rows are saved together, and the
// panel is laid out again to apply the change.
void Desk::vat_label_double_click(int row) {
  if (row < 1 || row > kRows) return;
  const std::string n = "vtst_" + key(row);
  trade::set_var(cx_, n, Value(trade::var_text(cx_, n) == "1" ? "0" : "1"));
  std::vector<std::string> names;
  for (int r = 1; r <= kRows; ++r) {
    names.push_back("vtst_" + key(r));
    names.push_back("vtst_v" + key(r));
  }
  cx_.vars->save(data::data_file(cx_, "VTST.MEM"), vars::Selection::list(names));
  pole_vat_ref();
}

}  // namespace qel::stock
