/*
 * Lets the user mark rows of the cursor ROBZ, narrow them to one order or note, and look at the
 * stock behind a row. The marks sit in the cursor itself, and the variable glob_rej carries the
 * state: 0 with no filter, the entry number while one order is filtered, and -1 once the marks are
 * to be taken. The filter and glob_rej are set separately, so a change to one has to keep the
 * other in step.
 */
#include "orders/open_lines_pick.h"

#include "orders/order_headers.h"
#include "orders/order_tables.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::val;

OpenLinesPick::OpenLinesPick(Context& cx, std::string tpz, double ktr)
    : cx_(cx), tpz_(std::move(tpz)), ktr_(ktr) {
  // A value left from an earlier choice would make the first double click switch a filter off
  // instead of on.
  trade::set_var(cx_, "glob_rej", Value(0));
  store::Session& s = *cx_.session;
  if (trade::is_open(s, kPicked)) s.go_top(kPicked);
}

std::string OpenLinesPick::caption() const {
  store::Session& s = *cx_.session;
  std::string names;
  {
    trade::AreaGuard guard(cx_);
    if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(ktr_, 6))))
      for (const char* f : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"})
        names += (names.empty() ? "" : " ") + text::alltrim(txt(s, "ODB", f));
  }
  return std::string(order_mode() ? "Niezrealizowane zamówienia klienta - ["
                                  : "Niezafakturowane wydania do klienta - [") +
         trade::int_text(ktr_) + "]   " + names;
}

std::string OpenLinesPick::price_box_caption() const {
  return order_mode() ? "użyj cen z zamówienia (a nie bieżących)"
                      : "użyj cen z wydania WZ (a nie bieżących)";
}

void OpenLinesPick::toggle(uint32_t rec) {
  store::Session& s = *cx_.session;
  // Row 0, a failed move and the end of the cursor are all ignored, so no mark lands on a wrong
  // row. A mark other than 1 becomes 1.
  if (!rec || !s.go(rec, kPicked) || s.eof(kPicked)) return;
  s.replace(kPicked, {{"subkonto", Value(num(s, kPicked, "subkonto") == 1 ? 0 : 1)}});
}

void OpenLinesPick::mark_all(bool on, uint32_t rec) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(kPicked);
  if (!wa) return;
  // The mark is not part of the three tags, so writing it does not shift rows in the order being
  // scanned. The scan moves the pointer, hence the return to the caller's row afterwards.
  s.scan(*wa, [&] {
    s.replace(kPicked, {{"subkonto", Value(on ? 1 : 0)}});
    return true;
  });
  if (rec) s.go(rec, kPicked);
}

// Entry number 0 means no filter. The condition holds the session and a copy of the number, not
// this object, so it does not depend on the object's lifetime.
void OpenLinesPick::set_filter(double ne) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(kPicked);
  if (!wa) return;
  filtered_ = ne != 0;
  if (filtered_)
    s.set_filter(
        *wa, [&s, ne] { return num(s, kPicked, "num_ewid") == ne; },
        "num_ewid = " + trade::int_text(ne));
  else
    s.set_filter(*wa, {}, "");
  s.go_top(kPicked);
}

void OpenLinesPick::double_click(uint32_t rec) {
  store::Session& s = *cx_.session;
  // glob_rej decides which way the click goes: the first click stores the row's entry number and
  // filters on it, the next clears both whatever row it hits.
  if (trade::var_num(cx_, "glob_rej") == 0) {
    if (!rec || !s.go(rec, kPicked) || s.eof(kPicked)) return;
    const double ne = num(s, kPicked, "num_ewid");
    trade::set_var(cx_, "glob_rej", Value(ne, 0));
    set_filter(ne);
  } else {
    trade::set_var(cx_, "glob_rej", Value(0));
    set_filter(0);
  }
}

void OpenLinesPick::sort_by_column(int column) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(kPicked);
  if (!wa) return;
  const int tag = column >= 1 && column <= 3    ? 1
                  : column == 8                 ? 3
                  : column == 9 || column == 10 ? 2
                                                : 0;
  if (!tag) return;
  // The row is remembered before the order changes and found again by record number, so the user
  // stays on the same line.
  const uint32_t rec = s.eof(kPicked) ? 0 : s.recno(kPicked);
  s.set_order(*wa, tag);
  if (rec) s.go(rec, kPicked);
}

std::string OpenLinesPick::source_text(double ne, Date dt, const std::string& godz,
                                       bool reference) const {
  if (order_mode()) return trade::rej_zam(cx_, "O", reference ? "Z" : "N", ne, dt, godz);
  if (reference) return "";
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  // The parts have to match the layout of WYD's tag 4: warehouse in 2 places, entry number in 6,
  // then the date and the hour text exactly as given. A change in any width makes the note
  // unfindable and the column blank.
  const std::string key =
      text::str(trade::var_num(cx_, "mag_akt", 1), 2) + text::str(ne, 6) + text::dtoc(dt) + godz;
  if (!trade::is_open(s, "WYD") || !trade::seek_in(s, "WYD", 4, Value(key))) return "";
  return text::str(num(s, "WYD", "wydanie"), 5) + "/" +
         text::pad_left(trade::int_text(num(s, "WYD", "rok")), 2, '0') + "/" +
         txt(s, "WYD", "opis");
}

void OpenLinesPick::show_stock(uint32_t rec) {
  store::Session& s = *cx_.session;
  if (!rec || !s.go(rec, kPicked) || s.eof(kPicked)) return;
  const double ind = num(s, kPicked, "indeks");
  std::string uzup, zestaw, nazwa, kod, jm;
  {
    trade::AreaGuard guard(cx_);
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
      uzup = txt(s, "CN", "uzup");
      zestaw = text::alltrim(txt(s, "CN", "zestaw"));
      nazwa = text::alltrim(txt(s, "CN", "nazwa"));
      kod = text::alltrim(txt(s, "CN", "kod_prod"));
      jm = text::alltrim(txt(s, "CN", "jedn_miary"));
    }
  }
  const std::string title = nazwa + " - " + kod + "  (" + trade::int_text(ind) + ")";
  // A service has no stock to look up, so it is answered before the kit and warehouse lookups.
  if (text::left(uzup, 1) == "U") {
    tell(cx_, "to jest usługa - sprzedawaj do woli...", title, 4);
    return;
  }
  double book = 0, avail = 0;
  if (zestaw == "Z") {
    // A kit: the complete kits its components allow.
    trade::ask_stan_zest(cx_, ind);
    // The kit's figures come back through the variables sstk and sstp, so they must be read right
    // after the call.
    book = trade::var_num(cx_, "sstk");
    avail = trade::var_num(cx_, "sstp");
  } else {
    trade::AreaGuard guard(cx_);
    if (trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind)) {
      book = num(s, "MG", "stan");
      avail = num(s, "MG", "stan_dp");
    }
  }
  tell(cx_,
       std::string("aktualny stan") + (zestaw == "Z" ? " zestawu" : "") +
           ":  księgowy: " + text::alltrim(text::str(book, 12, 3)) +
           "  dyspozycyjny: " + text::alltrim(text::str(avail, 12, 3)) + " " + jm,
       title, 4);
  s.go(rec, kPicked);
}

bool OpenLinesPick::take(bool stored_prices) {
  // The filter goes first, so that marks on rows it was hiding are visible to the caller as well.
  set_filter(0);
  trade::set_var(cx_, "new_cen", Value(stored_prices ? "N" : "T"));
  // Clearing the filter leaves glob_rej alone, so it still tells that one order was filtered, and
  // only then is the question asked. On a no, glob_rej does not become -1 and the window stays
  // open.
  if (trade::var_num(cx_, "glob_rej") != 0 &&
      !ask(cx_, "Przenieść zaznaczone pozycje  do bieżącej faktury?", "Spójrz raz jeszcze..."))
    return false;
  trade::set_var(cx_, "glob_rej", Value(-1));
  return true;
}

// With a filter on, the hidden rows keep their marks; glob_rej does not become -1, so the caller
// is not told to take them.
void OpenLinesPick::cancel() {
  mark_all(false, 0);
}

}  // namespace qel::orders
