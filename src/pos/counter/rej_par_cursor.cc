#include "pos/counter/rej_par_cursor.h"

#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::pos {

bool make_opar(Context& cx, const PostingView& v) {
  if (!cx.session) return false;
  store::Session& s = *cx.session;
  const store::Structure st = {{"SPRZEDAWCA", 'C', 4, 0}, {"PARAGON", 'C', 13, 0},
                               {"KWOTA", 'N', 12, 2},     {"GOTOWKA", 'N', 12, 2},
                               {"KARTA", 'N', 12, 2},     {"DATA", 'D', 8, 0},
                               {"UWAGI", 'C', 250, 0},    {"STATUS", 'C', 1, 0}};
  trade::AreaGuard guard(s);
  if (const int a = s.area_of(kReceiptCursor)) s.close(a);
  if (!s.select(0) || !s.create_cursor(kReceiptCursor, st)) return false;
  store::WorkArea* wa = s.area(kReceiptCursor);
  if (!wa) return false;
  for (const WaitingReceipt& r : v.receipts) {
    if (!s.append_blank(kReceiptCursor)) return false;
    s.replace(kReceiptCursor, {{"sprzedawca", Value(r.sprzedawca)},
                               {"paragon", Value(r.paragon)},
                               {"kwota", Value(r.kwota)},
                               {"gotowka", Value(r.gotowka)},
                               {"karta", Value(r.karta)},
                               {"data", Value(r.data)},
                               {"uwagi", Value(r.uwagi)},
                               {"status", Value(r.marked ? "E" : "")}});
  }
  if (!s.index_on(*wa, "sprzedawca", "sprzedawca + paragon") ||
      !s.index_on(*wa, "paragon", "paragon"))
    return false;
  s.set_order(*wa, 1);
  s.go_top(kReceiptCursor);
  return true;
}

std::optional<WaitingReceipt> opar_current(Context& cx) {
  if (!cx.session) return std::nullopt;
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(kReceiptCursor);
  if (!wa || !wa->table || s.eof(kReceiptCursor)) return std::nullopt;
  WaitingReceipt r;
  r.sprzedawca = text::rtrim(trade::txt(s, kReceiptCursor, "sprzedawca"));
  r.paragon = text::rtrim(trade::txt(s, kReceiptCursor, "paragon"));
  r.kwota = trade::num(s, kReceiptCursor, "kwota");
  r.gotowka = trade::num(s, kReceiptCursor, "gotowka");
  r.karta = trade::num(s, kReceiptCursor, "karta");
  r.data = trade::val(s, kReceiptCursor, "data").date();
  r.uwagi = text::rtrim(trade::txt(s, kReceiptCursor, "uwagi"));
  r.marked = trade::txt(s, kReceiptCursor, "status") == "E";
  return r;
}

}  // namespace qel::pos
