/*
 * Carries the steps that order windows share: finding and showing a header, checking what was
 * typed, and writing headers and lines. The tables come from t_, so the same code serves more than
 * one kind of order. rec_ is the header's record, while ne_, dt_ and godz_ together tie it to its
 * lines and mg_ names its warehouse; read_header loads these four, and the line methods rely on
 * them. A refused check tells the user why and returns a value the caller must test before it goes
 * on.
 */
#include "orders/order_book_core.h"

#include "orders/order_headers.h"
#include "orders/order_lines.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/not_built.h"
#include "trade/posting/numbering.h"

namespace qel::orders {

// Reads the current record of IMPT, so the caller has to stand on the right one. The contract
// fields are kept as ready field and value pairs that can be joined to a line's other fields.
ImportedLine imported_line(store::Session& s) {
  auto t = [&](const char* f) { return trade::txt(s, "IMPT", f); };
  auto n = [&](const char* f) { return trade::num(s, "IMPT", f); };
  ImportedLine l;
  l.indeks = n("indeks");
  l.ilosc = n("ilosc");
  l.cenar = n("cenar");
  l.cenas = n("cenas");
  l.vat = n("vat");
  l.kontrahent = n("kontrahent");
  l.waluta_s = currency_or_pln(text::rtrim(t("waluta_s")));
  l.waluta_r = currency_or_pln(text::rtrim(t("waluta_r")));
  l.komentarz = t("komentarz");
  l.priorytet = t("priorytet");
  l.typ_zam = t("typ_zam");
  l.contract = {{"kontr_nr", Value(n("kontr_nr"), 0)},
                {"kontr_dt", trade::val(s, "IMPT", "kontr_dt")},
                {"kontr_kat", Value(t("kontr_kat"))}};
  return l;
}

// A column without a tag changes nothing. Otherwise the pointer goes back to record `back`, unless
// that is 0.
void OrderBookCore::sort_list(int column, uint32_t back) {
  const int tag = header_tag_of_column(column);
  if (!tag) return;
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(t_.head)) s.set_order(*wa, tag);
  if (back) s.go(back, t_.head);
}

// Headers with warehouse 0 are stepped over in the list's current order: if the next two have none
// and the third has one, rec_ ends on the third. At the end of the table rec_ becomes 0, which
// shows_nothing then treats as no order.
void OrderBookCore::pass_over_nowhere() {
  store::Session& s = *cx_.session;
  while (rec_ && s.go(rec_, t_.head) && !s.eof(t_.head) && trade::num(s, t_.head, "magazyn") == 0) {
    s.skip(1, t_.head);
    rec_ = s.eof(t_.head) ? 0 : s.recno(t_.head);
  }
}

// clear_ works once: it blanks the display for one call and is reset here, so the next chosen
// order shows normally. The copy of the lines is emptied too, or the last order's lines would stay
// on view.
bool OrderBookCore::shows_nothing() {
  if (rec_ && !clear_) return false;
  clear_ = false;
  rec_ = 0;
  clear_copy(cx_, t_.copy);
  return true;
}

void OrderBookCore::switch_warehouse(int mg) {
  // If the warehouse could not be opened, the order on view stays.
  if (open_warehouse(cx_, mg)) clear_ = true;
}

void OrderBookCore::blank_header(OrderHeaderPanel& h) {
  h.data = cx_.clock().today();
  h.magazyn = trade::var_num(cx_, "mag_akt", 1);
  // A new order has no key yet; the values of the last one would lead the line methods to that
  // order's lines.
  ne_ = mg_ = 0;
  dt_ = Date();
  godz_.clear();
}

// Reads the header's current record without moving to it, so the caller positions the table first.
// The hour is kept as stored, untrimmed, because it is part of the key to the lines.
void OrderBookCore::read_header(OrderHeaderPanel& h, const char* value_field) {
  store::Session& s = *cx_.session;
  const char* head = t_.head;
  h.data = trade::val(s, head, "data").date();
  h.magazyn = trade::num(s, head, "magazyn");
  h.numer = header_number(s, head);
  h.priorytet = trade::txt(s, head, "priorytet");
  h.wartosc = trade::num(s, head, value_field);
  h.zam_ktr = text::rtrim(trade::txt(s, head, "zam_ktr"));
  h.info = trade::txt(s, head, "info");
  h.termin = trade::val(s, head, "termin").date();
  ne_ = trade::num(s, head, "num_ewid");
  mg_ = h.magazyn;
  dt_ = h.data;
  godz_ = trade::txt(s, head, "godzina");
  header_user_texts(cx_, header_logins(s, head), h.rejestr, h.koryg);
}

void OrderBookCore::follow_warehouse() {
  const int mg = static_cast<int>(mg_);
  if (mg == 0 || mg == trade::var_num(cx_, "mag_akt", 1) || !warehouse_usable(cx_, mg)) return;
  switch_warehouse(mg);
  // The switch asks for an empty display, but here it was made for the sake of the chosen order,
  // so the request is taken back and the pointer returned to that order.
  clear_ = false;
  if (rec_) cx_.session->go(rec_, t_.head);
}

// Writes to rec_ wherever the table stands, then puts the pointer back so the list does not jump.
// It does not flush; change_partner does that itself.
void OrderBookCore::write_header(const Fields& f) {
  store::Session& s = *cx_.session;
  if (!rec_) return;
  trade::AreaGuard guard(cx_);
  const uint32_t here = s.recno(t_.head);
  if (s.go(rec_, t_.head)) s.replace(t_.head, f);
  if (here) s.go(here, t_.head);
}

// missing_ tells the window which entry is lacking. A passed check does not reset it, so it means
// something only after a refusal.
bool OrderBookCore::partner_chosen(double kontrahent) {
  if (kontrahent != 0) return true;
  missing_ = Missing::partner;
  tell(cx_, "Wskaż kontrahenta....", kRefusedTitle, 3);
  return false;
}

// The comparison is exact: a small letter or a trailing blank is refused.
bool OrderBookCore::order_type_known(const std::string& pr) {
  if (pr == "S" || pr == "P" || pr == "E") return true;
  missing_ = Missing::order_type;
  tell(cx_, "Określ typ zamówienia...", "Dostępne typy to: S-standard, P-pilne, E-ekspres", 5);
  return false;
}

// Returns the new header's record number, or 0 when no number was given out or the entry could not
// be opened. `more` adds the fields particular to one kind of order.
uint32_t OrderBookCore::append_header(double ktr, Date data, const std::string& pr,
                                      const std::string& zam_ktr, Date termin, const Fields& more) {
  store::Session& s = *cx_.session;
  const double nr = next_order_number(cx_, t_.kind);
  if (nr <= 0) return 0;
  // The clock is read once, so the hour, the date and the time of registration agree even around
  // midnight. The year of the number comes from this reading, not from `data`: 2024 is stored as
  // 24.
  const DateTime now = cx_.clock().now();
  const double mg = trade::var_num(cx_, "mag_akt", 1);
  const std::string user = trade::var_text(cx_, "has_user");
  const Fields f = {{"data", Value(data)},
                    {"zamowienie", Value(nr, 0)},
                    {"rok", Value(now.date().year() - 2000)},
                    {"opis", Value(series_of(mg))},
                    {"kontrahent", Value(ktr, 0)},
                    {"priorytet", Value(pr)},
                    {"wartosc_nz", Value(0.0, 2)},
                    {"zam_ktr", Value(zam_ktr)},
                    {"godzina", Value(hh_mm(now))},
                    {"data_rej", Value(now.date())},
                    {"rodzaj", Value(std::string(t_.kind + 1))},
                    {"user", Value(user)},
                    {"termin", Value(termin)},
                    {"platnik", Value(ktr, 0)},
                    {"magazyn", Value(mg, 0)},
                    {"blok", Value("N")},
                    {"user_rej", Value(user)},
                    {"time_rej", Value(now)},
                    {"prac_rej", Value(trade::var_num(cx_, "has_prac"), 0)}};
  if (trade::open_entry(cx_, t_.head, joined(f, more)) <= 0) return 0;
  // Relies on open_entry leaving the new record current, so nothing that moves the header table
  // may come between.
  const uint32_t rec = s.recno(t_.head);
  s.flush();
  return rec;
}

// True means refused. The right Z is a restriction here: a user with Z alone is stopped, while one
// with Z and S, Z and D, or without Z may lock.
bool OrderBookCore::lock_refused() {
  if (!has_right(cx_, 'Z') || has_right(cx_, 'S') || has_right(cx_, 'D')) return false;
  tell(cx_, "Brak uprawnień do blokowania zamówień...", kRefusedTitle, 4);
  return true;
}

// Either the right or having created the order is enough, and the question is asked in both cases.
// The names are trimmed first, as padding in the stored field would make equal names differ.
bool OrderBookCore::unlock_confirmed(bool by_right, const char* refusal) {
  store::Session& s = *cx_.session;
  s.go(rec_, t_.head);
  const bool creator = text::alltrim(trade::txt(s, t_.head, "user_rej")) ==
                       text::alltrim(trade::var_text(cx_, "has_user"));
  if (!by_right && !creator) {
    tell(cx_, refusal, kRefusedTitle, 4);
    return false;
  }
  return ask(cx_, "Czy naprawdę chcesz odblokować to zamówienie i pozwolić na jego edycję?",
             "Czy wiesz co robisz?");
}

// A new order is refused without a message, as is a user with neither A nor D.
bool OrderBookCore::partner_change_confirmed() {
  if (!rec_ || new_ || !(has_right(cx_, 'A') || has_right(cx_, 'D'))) return false;
  return ask(cx_, "Czy rzeczywiście chcesz zmienić numer kontrahenta?",
             "Zastanów się przez chwilę...");
}

void OrderBookCore::change_partner(double kod) {
  if (!rec_ || new_) return;
  const Fields f = {{"kontrahent", Value(kod, 0)}};
  // Only this warehouse's line table is open: another's order keeps its lines.
  if (mg_ == trade::var_num(cx_, "mag_akt", 1)) replace_in_lines(cx_, t_.lines, ne_, dt_, godz_, f);
  write_header(f);
  cx_.session->flush();
}

// Lines can be reached only in the active warehouse, so an order of another one would lose its
// header and leave its lines behind.
bool OrderBookCore::deleting_here() {
  if (mg_ == trade::var_num(cx_, "mag_akt", 1)) return true;
  tell(cx_, "Kasowanie tylko w aktywnym magazynie...", kRefusedTitle, 3);
  return false;
}

bool OrderBookCore::order_for_lines(bool list) {
  if (rec_ && !new_) return true;
  tell(cx_,
       list ? "Wskaż zamówienie, do którego mam dodać listę pozycji..."
            : "Wskaż zamówienie, do którego mam dodać tę pozycję...",
       kRefusedTitle, 3);
  return false;
}

// Only zero is refused; a negative quantity passes.
bool OrderBookCore::line_typed(const GoodsPanel& g) {
  if (g.ilosc != 0 && g.indeks != 0) return true;
  tell(cx_, "Za mało danych...", kRefusedTitle, 3);
  return false;
}

// Counts the rows of the copy, so an empty copy gives 1. It must be asked before the new row is
// appended, or the number comes out one too high.
double OrderBookCore::next_line_number() const {
  return static_cast<double>(cx_.session->reccount(t_.copy)) + 1;
}

// The value is added up from the copy, so the new line must already be in it, as append_line
// leaves it. The header gets the new value and the change stamp in one write.
void OrderBookCore::line_added(GoodsPanel& g, double& value, DateTime now) {
  value = copy_value(cx_, t_.copy);
  write_header(joined(update_stamp(cx_, now), Fields{{"wartosc_nr", Value(value, 2)}}));
  g.can_add = false;
  g.can_remove = true;
}

bool OrderBookCore::line_delete_confirmed(const std::string& numer, double ind) {
  return ask(cx_, "Czy rzeczywiście chcesz usunąć z zamówienia tę pozycję?!",
             "Zamówienie: " + text::alltrim(numer) + "  Indeks: " + text::str(ind, 8));
}

// Asks the stored lines by the order's key, not the copy on view.
bool OrderBookCore::has_stored_lines() const {
  return !order_line_records(cx_, t_.lines, ne_, dt_, godz_).empty();
}

bool OrderBookCore::file_dialog(double kontrahent) {
  // Taken before the dialog runs, since lines may be added there; the caller learns whether the
  // order had lines beforehand.
  const bool had = has_stored_lines();
  shell::lib::run_or_tell(
      cx_, "zam_o_plk",
      {Value(std::string(t_.kind + 1)), Value(kontrahent, 0), Value(had ? 1 : 0)});
  return had;
}

// For unknown goods the index stays in the panel, but texts, stock and prices are blanked so that
// nothing of the last goods remains. For known goods the stock and price fields are left as they
// were, and the caller has to fill them.
bool OrderBookCore::read_goods(GoodsPanel& g, double ind, double vat_unknown) {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  g.can_add = g.red = g.hist_green = false;
  g.indeks = ind;
  if (!trade::is_open(s, "CN") || !trade::seek_index(s, "CN", ind)) {
    g.nazwa = g.kod_prod = g.jm = "";
    g.vat = vat_unknown;
    g.stan = g.stan_dp = g.cena_baz = g.smin = g.smax = 0;
    return false;
  }
  g.nazwa = text::rtrim(trade::txt(s, "CN", "nazwa"));
  g.kod_prod = text::rtrim(trade::txt(s, "CN", "kod_prod"));
  g.jm = text::rtrim(trade::txt(s, "CN", "jedn_miary"));
  g.vat = trade::num(s, "CN", "vat");
  return true;
}

void OrderBookCore::pick_goods_into(GoodsPanel& g) {
  trade::set_var(cx_, "glob_indeks", Value(g.indeks, 0));
  shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value(t_.kind)});
  set_index(trade::var_num(cx_, "glob_indeks"), 0);
  // Goods just picked are not yet a line of the order, so there is nothing to remove.
  if (g.indeks != 0) g.can_remove = false;
  g.ilosc = 0;
}

// A missing row leaves the panel untouched. The row's quantity, price and comment are set after
// set_index, so they are what stands in the end, and the copy's pointer is put back on the row in
// case the lookup moved it.
std::optional<CopyRow> OrderBookCore::take_copy_row(GoodsPanel& g, uint32_t recno) {
  std::optional<CopyRow> r = copy_row_at(cx_, t_.copy, recno);
  if (!r) return r;
  set_index(r->indeks, 1);
  cx_.session->go(recno, t_.copy);
  g.ilosc = r->ilosc;
  g.cena = r->cenar;
  g.komentarz = r->komentarz;
  g.can_add = false;
  g.can_remove = r->indeks != 0;
  return r;
}

// Prices go into the copy with 2 decimals but into the stored line with 4, so 1.2345 is seen as
// 1.23. A precise price should be read from the stored line.
Fields OrderBookCore::copy_line(const LineTarget& o, const NewLine& l) {
  return {
      {"indeks", Value(l.indeks, 0)}, {"nazwa", Value(l.nazwa)},    {"kod_prod", Value(l.kod_prod)},
      {"cenas", Value(l.cenas, 2)},   {"cenar", Value(l.cenar, 2)}, {"ilosc", Value(l.ilosc, 3)},
      {"data", Value(o.dt)},          {"godzina", Value(o.godz)},   {"num_ewid", Value(o.ne, 0)}};
}

Fields OrderBookCore::stored_line(const LineTarget& o, const NewLine& l, DateTime stamp) const {
  const Fields f = {{"indeks", Value(l.indeks, 0)},
                    {"cenar", Value(l.cenar, 4)},
                    {"cenas", Value(l.cenas, 4)},
                    {"ilosc", Value(l.ilosc, 3)},
                    {"rezerwacja", Value(l.rezerwacja, 3)},
                    {"data", Value(o.dt)},
                    {"godzina", Value(o.godz)},
                    {"num_ewid", Value(o.ne, 0)},
                    {"kontrahent", Value(o.ktr, 0)},
                    {"rodzaj", Value(t_.kind)},
                    {"termin", Value(o.termin)}};
  return joined(f, registration(cx_, stamp));
}

// The stored line comes first, because its record number goes into the copy row as `rekord` and
// links the two. 0 means the line was not stored and the copy was not touched; a copy that is
// closed or cannot take the row does not change the result.
uint32_t OrderBookCore::append_line(const Fields& stored, Fields copy_row) {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  if (!s.append_blank(t_.lines) || !s.replace(t_.lines, stored)) return 0;
  const uint32_t rec = s.recno(t_.lines);
  if (trade::is_open(s, t_.copy) && s.append_blank(t_.copy)) {
    copy_row.emplace_back("rekord", Value(static_cast<double>(rec), 0));
    s.replace(t_.copy, copy_row);
  }
  return rec;
}

}  // namespace qel::orders
