/*
 * Gathers the supplier-order and customer-order lines of one item into two cursors. fill_history
 * runs fill_one for each side: it collects the item's lines, looks up the header of each and
 * writes the rows. keep_open_only later thins the same cursors in place, so getting the full list
 * back takes another fill_history. Both finish with show_history_end, which sets the pointer near
 * the last rows.
 */
#include "orders/order_history.h"

#include <algorithm>
#include <vector>

#include "orders/cursor_fields.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/posting/order_identity.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::val;

namespace {

constexpr double kCap = 999999999;
constexpr int kShownAbove = 20;

store::Structure history_structure() {
  return cursor_fields({"TYP_ZAM,C,1", "KONTRAHENT,N,8", "ILOSC,N,12,3", "REALIZACJA,N,12,3",
                        "REZERWACJA,N,12,3", "DATA,D,8", "DATA_REAL,D,8", "KOMENTARZ,C,200",
                        "NUM_EWID,N,6", "GODZINA,C,5"});
}

// "1234/23/_01".
std::string order_number(store::Session& s, const char* head) {
  return trade::int_text(num(s, head, "zamowienie")) + "/" +
         text::pad_left(trade::int_text(num(s, head, "rok")), 2, '0') + "/" + txt(s, head, "opis");
}

bool fill_one(Context& cx, double ind, const char* cursor, const char* lines, const char* head) {
  store::Session& s = *cx.session;
  if (const int a = s.area_of(cursor)) s.close(a);
  s.select(0);
  if (!s.create_cursor(cursor, history_structure())) return false;
  // A closed line table still counts as success and leaves the cursor empty; false means only that
  // the cursor could not be made.
  if (!trade::is_open(s, lines)) return true;
  const double mg = trade::var_num(cx, "mag_akt", 1);
  // The cursor's values of one line, kept with the number, date and hour that lead to its header.
  struct Row {
    trade::Fields f;
    double ne;
    Date dt;
    std::string godz, komentarz;
  };
  // The lines are read to the end before headers are sought and rows written, so neither can
  // disturb the walk through the index.
  std::vector<Row> rows;
  if (trade::seek_in(s, lines, 1, Value(text::str(ind, 8)))) {
    // The index keeps the lines of one item together, so the first different number ends the walk.
    for (; !s.eof(lines) && num(s, lines, "indeks") == ind; s.skip(1, lines)) {
      // Quantities above kCap are cut down to it.
      auto capped = [&](const char* f) { return Value(std::min(num(s, lines, f), kCap), 3); };
      rows.push_back({{{"kontrahent", val(s, lines, "kontrahent")},
                       {"ilosc", capped("ilosc")},
                       {"realizacja", capped("realizacja")},
                       {"rezerwacja", capped("rezerwacja")},
                       {"data", val(s, lines, "data")},
                       {"data_real", val(s, lines, "data_real")},
                       {"num_ewid", val(s, lines, "num_ewid")},
                       {"godzina", val(s, lines, "godzina")}},
                      num(s, lines, "num_ewid"),
                      val(s, lines, "data").date(),
                      txt(s, lines, "godzina"),
                      text::rtrim(txt(s, lines, "komentarz"))});
    }
  }
  for (Row& r : rows) {
    std::string typ, number;
    if (trade::seek_order_header(cx, head, mg, r.ne, r.dt, r.godz)) {
      // The cursor's typ_zam carries the priority of the header, not an order type. Without a
      // header both texts stay empty.
      typ = txt(s, head, "priorytet");
      number = order_number(s, head);
    }
    r.f.emplace_back("typ_zam", Value(typ));
    // Order 1234 of year 7 with opis "_01" and the comment "pilne" gives "1234/07/_01  pilne".
    r.f.emplace_back("komentarz", Value(number + "  " + r.komentarz));
    s.append_blank(cursor);
    s.replace(cursor, r.f);
  }
  show_history_end(cx, cursor);
  return true;
}

}  // namespace

std::string history_caption(Context& cx, double ind) {
  return "Historia zamówień: [" + trade::int_text(ind) +
         "]   magazyn nr: " + trade::int_text(trade::var_num(cx, "mag_akt", 1));
}

std::string history_open_caption(double ind) {
  return "Historia zamówień: [" + trade::int_text(ind) + "]  -  tylko niezrealizowane";
}

bool fill_history(Context& cx, double ind) {
  trade::AreaGuard guard(cx);
  // When the supplier cursor cannot be made, the customer one is not touched.
  return fill_one(cx, ind, kHistSuppliers, "ZMP_D", "ZMA_D") &&
         fill_one(cx, ind, kHistCustomers, "ZMP_O", "ZMA_O");
}

bool history_done(double ilosc, double realizacja) {
  // Only equality counts as done: 5 ordered and 6 realised stays among the open rows.
  return ilosc == realizacja;
}

void keep_open_only(Context& cx) {
  store::Session& s = *cx.session;
  for (const char* c : {kHistSuppliers, kHistCustomers}) {
    store::WorkArea* wa = s.area(s.area_of(c));
    if (!wa) continue;
    s.scan(*wa, [&] {
      // This only marks the row; the pack after the scan removes it, and the pointer then has to
      // be placed again.
      if (history_done(num(s, c, "ilosc"), num(s, c, "realizacja"))) s.delete_record(c);
      return true;
    });
    s.pack(c);  // the cursor is ours alone: the lists count only what they show
    show_history_end(cx, c);
  }
}

std::string history_quantity(double q) {
  return q == 0 ? "" : text::str(q, 14, 1);
}

void show_history_end(Context& cx, const char* alias) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, alias)) return;
  s.go_bottom(alias);
  // From the last of 30 rows this lands on the tenth. With 20 rows or fewer it runs past the
  // start, and go_top returns to a real row.
  s.skip(-kShownAbove, alias);
  if (s.bof(alias)) s.go_top(alias);
}

}  // namespace qel::orders
