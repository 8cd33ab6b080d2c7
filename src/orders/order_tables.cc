/*
 * Provides the table work beneath the order windows: the temporary copy of an order's lines, the
 * moving of stock between card and line, the deletion of stored lines and the drawing of order
 * numbers. A window first creates the copy with create_lines_copy, then reads its rows through
 * current_copy_row or copy_row_at. The functions share the session's work areas, so those that
 * move between areas hold an AreaGuard. Small helpers for text, warehouse rights and messages
 * close the set.
 */
#include "orders/order_tables.h"

#include <algorithm>

#include "data/files.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/posting/numbering.h"
#include "trade/posting/reservation.h"

namespace qel::orders {

using trade::num;

// Each entry reads name, type, width and decimals. RABAT goes between CENAS and CENAZ, so the two
// variants differ in field positions after the third field; address fields by name.
store::Structure lines_copy_structure(bool with_rabat) {
  static const char* kHead[] = {"INDEKS,N,8", "CENAR,N,12,2", "CENAS,N,12,2"};
  static const char* kTail[] = {
      "CENAZ,N,12,2",   "ILOSC,N,14,3",  "WSKAZNIK,N,1", "REZERWACJA,N,14,3", "REALIZACJA,N,14,3",
      "DATA,D,8",       "NUM_EWID,N,6",  "GODZINA,C,5",  "KONTRAHENT,N,6",    "RODZAJ,C,2",
      "TERMIN,D,8",     "DATA_REAL,D,8", "STATUS,C,1",   "KONTR_KAT,C,7",     "KONTR_NR,N,8",
      "KONTR_DT,D,8",   "LICZ_PORZ,N,5", "REKORD,N,7",   "KOD_PROD,C,20",     "NAZWA,C,50",
      "NAZWA_ORG,C,50", "KOD,C,1",       "GRUPA,C,2",    "KOMENTARZ,C,100",   "DOSTAWCA,N,6",
      "TYP_ZAM,C,1",    "TIME_REJ,T,8",  "USER_REJ,C,4", "PRAC_REJ,N,8",      "WALUTA_S,C,3",
      "WALUTA_R,C,3",   "PRIORYTET,C,1", "VAT,N,2"};
  store::Structure out;
  auto add = [&](const char* line) {
    store::FieldDef d;
    store::parse_field_line(line, d);
    out.push_back(d);
  };
  for (const char* l : kHead) add(l);
  if (with_rabat) add("RABAT,N,12,1");
  for (const char* l : kTail) add(l);
  return out;
}

bool create_lines_copy(Context& cx, const std::string& alias, bool with_rabat) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  // A copy left open under the same alias is closed first, so its rows are gone even if a later
  // step fails.
  if (const int open = s.area_of(alias)) s.close(open);
  s.select(0);
  if (!s.create_cursor(alias, lines_copy_structure(with_rabat))) return false;
  // STR pads the line number to five places, so that text order equals number order and 9 comes
  // before 10. Keep rz1 created before rz2: the window's sort button switches between orders by
  // their numbers 1 and 2.
  store::WorkArea* wa = s.area(alias);
  if (!wa || !s.index_on(*wa, "rz1", "STR(licz_porz,5)") || !s.index_on(*wa, "rz2", "kod_prod"))
    return false;
  return s.set_order(*wa, "rz1");
}

double reserve(Context& cx, double ind, double want) {
  return trade::take_available(cx, ind, want, trade::kOrderLine).moved;
}

bool give_back(Context& cx, double ind, double qty) {
  return trade::give_back_available(cx, ind, qty, trade::kOrderLine).held;
}

std::optional<CopyRow> current_copy_row(Context& cx, const std::string& copy) {
  store::Session& s = *cx.session;
  // A record number of 0 also counts as no row, so callers never get a CopyRow with recno 0.
  if (!trade::is_open(s, copy) || s.eof(copy) || !s.recno(copy)) return std::nullopt;
  CopyRow r;
  r.recno = s.recno(copy);
  r.indeks = num(s, copy, "indeks");
  r.ilosc = num(s, copy, "ilosc");
  r.rezerwacja = num(s, copy, "rezerwacja");
  r.cenar = num(s, copy, "cenar");
  r.komentarz = text::rtrim(trade::txt(s, copy, "komentarz"));
  r.typ_zam = trade::txt(s, copy, "typ_zam");
  r.priorytet = trade::txt(s, copy, "priorytet");
  return r;
}

std::optional<CopyRow> copy_row_at(Context& cx, const std::string& copy, uint32_t recno) {
  store::Session& s = *cx.session;
  // The copy is moved to the row and left there; a failed move gives none instead of the row that
  // was current before.
  if (!recno || !s.go(recno, copy) || s.eof(copy)) return std::nullopt;
  return current_copy_row(cx, copy);
}

void drop_stored_line(Context& cx, const std::string& lines, uint32_t rec, bool stamped) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  // If the record cannot be reached nothing is stamped or deleted, which keeps the deletion off
  // whatever row was current.
  if (!s.go(rec, lines)) return;
  if (stamped)
    s.replace(lines, {{"time_del", Value(cx.clock().now())},
                      {"user_del", Value(trade::var_text(cx, "has_user"))}});
  s.delete_record(lines);
}

double next_order_number(Context& cx, const std::string& kind) {
  const double n = trade::get_fnum(cx, 0, kind);
  // No number from get_fnum ends quietly here; the message below is for the overflow alone.
  // Callers must treat 0 as "do not save".
  if (n <= 0) return 0;
  if (n > 999999) {
    tell(cx,
         "Licznik zamówień przekroczył 999999 - ustaw numerację od nowa (przycisk "
         "'Numeracja')...",
         "Nic z tego...", 4);
    return 0;
  }
  return n;
}

std::string series_of(double mg) {
  return "_" + text::pad_left(trade::int_text(mg), 2, '0');
}

std::string hh_mm(DateTime t) {
  return trade::time_of_day(t).substr(0, 5);
}

std::string currency_or_pln(const std::string& wl) {
  // Trimming serves just the test: a currency that is not blank is returned exactly as it came.
  return text::alltrim(wl).empty() ? "PLN" : wl;
}

bool warehouse_usable(Context& cx, int mg) {
  if (mg < 1 || mg > 99) return false;
  const std::string nn = text::pad_left(std::to_string(mg), 2, '0');
  const std::string allowed = text::alltrim(trade::var_text(cx, "has_magazyn"));
  if (!allowed.empty() && allowed.find(nn) == std::string::npos) return false;
  // Warehouse 3 is looked for as MAG_03\QEL_03.DBC, so the number must fit two digits, which the
  // range check at the top ensures.
  return data::data_file_exists(cx, "MAG_" + nn + "\\QEL_" + nn + ".DBC");
}

void tell(Context& cx, const std::string& text, const std::string& title, int seconds) {
  if (cx.dialogs) cx.dialogs->tell(text, title, seconds);
}

bool ask(Context& cx, const std::string& text, const std::string& title) {
  // With no dialog service the answer is no, so a step that needs consent is not taken unasked.
  return cx.dialogs && cx.dialogs->ask_yes_no(text, title);
}

}  // namespace qel::orders
