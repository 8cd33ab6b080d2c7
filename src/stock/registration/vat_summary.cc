// vat_summary and balance_vat (stock_registration.h): the purchase summary
// panel's numbers, apart from its rows on the window.
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "stock/registration/stock_registration.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

using S = VatSummary;

// The row of a line's VAT rate; a rate without a row counts as not subject.
int row_of(double vat) {
  const int v = static_cast<int>(vat);
  if (v == -1) return 15;
  if (v == 0) return 14;
  for (int r = 1; r <= S::kTaxedRows; ++r)
    if (trade::kTaxedRates[r - 1] == v) return r;
  return 16;
}

}  // namespace

double vat_row_rate(int r) {
  return r >= 1 && r <= S::kTaxedRows ? trade::kTaxedRates[r - 1] : 0;
}

VatSummary vat_summary(Context& cx) {
  VatSummary out;
  store::Session& s = *cx.session;
  if (store::WorkArea* dok = s.area("DOK")) {
    // Found by name once, not on each of the document's lines.
    const store::BoundFields f(s, "DOK", {"vat", "ilosc", "cenar"});
    s.scan(*dok, [&] {
      out.net[row_of(f.num(0))] += trade::r2(f.num(1) * f.num(2));
      return true;
    });
  }
  double gross = 0;
  for (int r = 1; r <= S::kRows; ++r) {
    out.net[r] = trade::r2(out.net[r]);
    gross += out.net[r];
    if (r <= S::kTaxedRows) {
      out.vat[r] = trade::r2(out.net[r] * vat_row_rate(r) / 100);
      gross += out.vat[r];
    }
  }
  out.gross = trade::r2(gross);
  return out;
}

VatSummary balance_vat(const VatSummary& typed, int row, const std::function<bool(int)>& takes) {
  VatSummary out = typed;
  if (row < 1 || row > S::kRows) return out;
  double upper = 0;
  for (int r = 1; r <= row; ++r) upper += typed.net[r] + (r <= S::kTaxedRows ? typed.vat[r] : 0);
  const double rest = trade::r2(typed.gross - upper);
  bool taken = false;
  for (int r = row + 1; r <= S::kRows; ++r) {
    out.net[r] = out.vat[r] = 0;
    if (taken || !takes(r)) continue;
    out.net[r] = trade::r2(rest * 100 / (100 + vat_row_rate(r)));
    if (r <= S::kTaxedRows) out.vat[r] = trade::r2(rest - out.net[r]);
    taken = true;
  }
  double sum = 0;
  for (int r = 1; r <= S::kRows; ++r) sum += out.net[r] + (r <= S::kTaxedRows ? out.vat[r] : 0);
  out.gross = trade::r2(sum);
  return out;
}

}  // namespace qel::stock
