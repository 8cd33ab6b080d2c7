// The purchase summary by VAT rate: one row per rate filled from the lines,
// laid out by the VTST.MEM switches (at most eleven rows), and balanced so
// that a correction of one row moves into the first editable row below it
// and the gross stays.
#include "data/files.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr int kRows = 16;
constexpr int kTaxedRows = 13;
constexpr int kMostShown = 11;
constexpr int kRowHeight = 22;

std::string key(int row) {
  return std::string(trade::kRateSuffixes[row - 1]);
}

double rate(int row) {
  return row <= kTaxedRows ? trade::kTaxedRates[row - 1] : 0;
}

// The row of a line's VAT rate; a rate without a row counts as not subject.
int row_of(double vat) {
  const int v = static_cast<int>(vat);
  if (v == -1) return 15;
  if (v == 0) return 14;
  for (int r = 1; r <= kTaxedRows; ++r)
    if (trade::kTaxedRates[r - 1] == v) return r;
  return 16;
}

}  // namespace

void Desk::fill_vat() {
  double net[kRows + 1] = {};
  store::Session& s = *cx_.session;
  if (store::WorkArea* dok = s.area(kDokArea))
    s.scan(*dok, [&] {
      net[row_of(trade::num(s, "DOK", "vat"))] +=
          trade::r2(trade::num(s, "DOK", "ilosc") * trade::num(s, "DOK", "cenar"));
      return true;
    });
  double gross = 0;
  for (int r = 1; r <= kRows; ++r) {
    net[r] = trade::r2(net[r]);
    set("pole_n" + key(r), Value(net[r]));
    gross += net[r];
    if (r <= kTaxedRows) {
      const double v = trade::r2(net[r] * rate(r) / 100);
      set("pole_v" + key(r), Value(v));
      gross += v;
    }
  }
  set("pole_brutto", Value(trade::r2(gross)));
}

void Desk::pole_vat_ref() {
  const int a = static_cast<int>(trade::var_num(cx_, "glob_vat_A", 23));
  const int b = static_cast<int>(trade::var_num(cx_, "glob_vat_B", 8));
  int shown = 0;
  for (int r = 1; r <= kRows; ++r) {
    const std::string k = key(r);
    if (r <= kTaxedRows && (rate(r) == a || rate(r) == b))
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

void Desk::ref_vats(int n) {
  if (n < 1 || n > kRows) return;
  double upper = 0;
  for (int r = 1; r <= n; ++r) {
    upper += num("pole_n" + key(r));
    if (r <= kTaxedRows) upper += num("pole_v" + key(r));
  }
  const double rest = trade::r2(num("pole_brutto") - upper);
  bool taken = false;
  for (int r = n + 1; r <= kRows; ++r) {
    const std::string k = key(r);
    const bool takes = !taken && trade::var_text(cx_, "vtst_" + k) != "0" && vat_rows[r - 1].shown;
    double net = 0, vat = 0;
    if (takes) {
      net = trade::r2(rest * 100 / (100 + rate(r)));
      vat = r <= kTaxedRows ? trade::r2(rest - net) : 0;
      taken = true;
    }
    set("pole_n" + k, Value(net));
    if (r <= kTaxedRows) set("pole_v" + k, Value(vat));
  }
  double nets = 0, vats = 0;
  for (int r = 1; r <= kRows; ++r) {
    nets += num("pole_n" + key(r));
    if (r <= kTaxedRows) vats += num("pole_v" + key(r));
  }
  set("pole_n", Value(trade::r2(nets)));
  set("pole_v", Value(trade::r2(vats)));
  set("pole_brutto", Value(trade::r2(nets + vats)));
  c("bt_rej2").enabled = true;
  changed();
}

void Desk::net_typed(int row) {
  if (row < 1 || row > kRows) return;
  if (row <= kTaxedRows)
    set("pole_v" + key(row), Value(trade::r2(num("pole_n" + key(row)) * rate(row) / 100)));
  ref_vats(row);
}

void Desk::vat_typed(int row) {
  ref_vats(row);
}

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
