// vat_summary and balance_vat (stock_registration.h): the purchase summary
// panel's numbers, apart from its rows on the window.
#include <algorithm>
#include <cmath>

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

const DocumentLines& document_lines(Context& cx) {
  // What the last pass read, and of what: the session's tables as they
  // were open then (its layout, unique in the process), DOK's area, its
  // table's count of changes, the order and the visibility of its lines.
  struct Seen {
    uint64_t layout = 0;
    int area = 0;
    const store::Table* table = nullptr;
    uint64_t changes = 0;
    int order = -1;
    bool deleted_hidden = false;
    DocumentLines lines;
  };
  static thread_local Seen seen;
  store::Session& s = *cx.session;
  store::WorkArea* dok = s.area("DOK");
  if (!dok) {
    seen = Seen{};
    return seen.lines;
  }
  // A filter is no part of what is kept: such an area is read each time.
  const bool kept = !dok->filter && !dok->byte_filter;
  const uint64_t changes = dok->table->change_count();
  const int order = s.order_number(*dok);
  if (kept && seen.layout == s.layout() && seen.area == dok->number &&
      seen.table == dok->table.get() && seen.changes == changes && seen.order == order &&
      seen.deleted_hidden == s.deleted_hidden)
    return seen.lines;
  seen = Seen{};
  DocumentLines& out = seen.lines;
  out.open = true;
  out.table = dok->table.get();
  out.changes = changes;
  // Found by name once, not on each of the document's lines.
  const store::BoundFields f(s, "DOK", {"ilosc", "indeks", "vat", "cenar"});
  s.scan(*dok, [&] {
    const double il = f.num(0);
    out.least = out.lines == 0 ? il : std::min(out.least, il);
    out.most = out.lines == 0 ? il : std::max(out.most, il);
    ++out.lines;
    out.abs_sum += std::fabs(il);
    const double ind = f.num(1);
    out.goods.push_back(ind);
    out.zero_index = out.zero_index || ind == 0;
    const double vat = f.num(2), cenar = f.num(3);
    out.net[row_of(vat)] += trade::r2(il * cenar);
    out.numbers.push_back({dok->table->recno(), il, vat, cenar});
    return true;
  });
  if (kept) {
    seen.layout = s.layout();
    seen.area = dok->number;
    seen.table = dok->table.get();
    seen.changes = changes;
    seen.order = order;
    seen.deleted_hidden = s.deleted_hidden;
  }
  return seen.lines;
}

VatSummary vat_summary(Context& cx) {
  VatSummary out;
  const DocumentLines& lines = document_lines(cx);
  if (lines.open) out.net = lines.net;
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
