/*
 * Keeps the customers' orders: headers in ZMA_O, stored lines in ZMP_O, and the lines of the order
 * on display in the work copy RZMP_O. rec_ is the header record on display, 0 when there is none,
 * and new_ marks an order that save() has not yet written. show() rebuilds the panels from rec_,
 * so actions tend to write the tables first and then call show() or load_lines(). Units taken with
 * reserve() are recorded in a line's rezerwacja and go back with give_back() when the line is
 * dropped, closed or released. open() comes first, since it creates the copy and the cursor ZMA_T
 * for filtered lists.
 */
#include "orders/customer_orders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orders/order_headers.h"
#include "orders/order_lines.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "trade/documents/library.h"
#include "trade/documents/prices.h"
#include "trade/documents/rates.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/numbering.h"
#include "trade/posting/order_identity.h"

namespace qel::orders {

using trade::num;
using trade::r2;
using trade::txt;
using trade::val;
using trade::var_num;
using trade::var_text;

namespace {

constexpr const char* kHead = "ZMA_O";
constexpr const char* kLines = "ZMP_O";
constexpr const char* kCopy = "RZMP_O";

}  // namespace

CustomerOrders::CustomerOrders(Context& cx)
    : OrderBookCore(cx, {.head = kHead, .lines = kLines, .copy = kCopy, .kind = "ZO"}) {}

// Returns false only when the lines copy cannot be created. If ZMA_O is not open, the list part is
// skipped and show() runs with rec_ as it was.
bool CustomerOrders::open() {
  store::Session& s = *cx_.session;
  if (!create_lines_copy(cx_, kCopy, true)) return false;
  if (store::WorkArea* wa = s.area(kHead)) {
    trade::AreaGuard guard(cx_);
    // A ZMA_T left from an earlier opening is closed before a cursor of the same alias is created.
    if (const int open = s.area_of("ZMA_T")) s.close(open);
    s.select(0);
    // ZMA_T takes the field list of ZMA_O, so choose_filtered() can match its rows to the headers
    // by fields of the same name.
    s.create_cursor("ZMA_T", wa->table->fields());
    s.set_order(*wa, 1);
    above_newest(s, kHead, 20);
    rec_ = s.eof(kHead) ? 0 : s.recno(kHead);
  }
  show();
  return true;
}

// The next opening starts with deleted orders hidden again.
void CustomerOrders::close() {
  show_deleted_ = false;
}

// Only "N" in blok means open; any other value counts as locked, including the blank that
// lock_toggle() writes. The call also moves ZMA_O to rec_.
bool CustomerOrders::current_is_open() const {
  store::Session& s = *cx_.session;
  if (!rec_ || !s.go(rec_, kHead)) return false;
  return txt(s, kHead, "blok") == "N";
}

bool CustomerOrders::current_of_this_warehouse() const {
  return rec_ && mg_ == var_num(cx_, "mag_akt", 1);
}

void CustomerOrders::choose(uint32_t recno) {
  new_ = false;
  rec_ = recno;
  show();
}

// A row of ZMA_T does not say which record of ZMA_O it came from, so the header is searched for by
// warehouse, number, date and time together. The scan passes over deleted records and stops at the
// first match; without a match rec_ stays 0.
void CustomerOrders::choose_filtered(uint32_t zmat_recno) {
  store::Session& s = *cx_.session;
  new_ = false;
  rec_ = 0;
  if (zmat_recno && s.area("ZMA_T") && s.go(zmat_recno, "ZMA_T") && !s.eof("ZMA_T")) {
    const double mg = num(s, "ZMA_T", "magazyn"), ne = num(s, "ZMA_T", "num_ewid");
    const Date dt = val(s, "ZMA_T", "data").date();
    const std::string godz = txt(s, "ZMA_T", "godzina");
    trade::AreaGuard guard(cx_);
    const uint32_t n = s.reccount(kHead);
    for (uint32_t r = 1; r <= n && !rec_; ++r)
      if (s.go(r, kHead) && !s.deleted(kHead) && num(s, kHead, "magazyn") == mg &&
          num(s, kHead, "num_ewid") == ne && val(s, kHead, "data").date() == dt &&
          txt(s, kHead, "godzina") == godz)
        rec_ = r;
  }
  show();
}

void CustomerOrders::sort_by_column(int column) {
  sort_list(column, rec_);
}

void CustomerOrders::defaults() {
  head = CustomerHeaderPanel();
  blank_header(head);
  customer_lookup(false);
}

void CustomerOrders::show() {
  // Lives until the method returns, so the steps down to fill_from() run under the same choice
  // about deleted records.
  const DeletedShown view = deleted_view();
  new_ = false;
  pass_over_nowhere();
  if (shows_nothing()) {
    defaults();
    {
      // The reservation tick is the user's setting rather than data of a line, so it survives the
      // blanking of the line panel.
      const bool keep = line.rezerwuj;
      line = CustomerLinePanel();
      line.rezerwuj = keep;
    }
    return;
  }
  fill_from(rec_);
}

void CustomerOrders::fill_from(uint32_t recno) {
  store::Session& s = *cx_.session;
  s.go(recno, kHead);
  read_header(head, "wartosc_nr");
  head.kontrahent = num(s, kHead, "kontrahent");
  head.nr_vin = text::rtrim(txt(s, kHead, "nr_vin"));
  head.osoba = text::rtrim(txt(s, kHead, "osoba"));
  head.tel_osoba = text::rtrim(txt(s, kHead, "tel_osoba"));
  head.info_1 = text::rtrim(txt(s, kHead, "info_1"));
  head.info_2 = text::rtrim(txt(s, kHead, "info_2"));
  head.waluta = currency_or_pln(text::rtrim(txt(s, kHead, "waluta_r")));
  // Capped at 3 on reading, the same upper limit that set_prior_kl() applies: a stored 7 shows as
  // 3.
  head.prior_kl = std::min(3, static_cast<int>(num(s, kHead, "prior_kl")));
  head.sms_blok = txt(s, kHead, "sms_blok") == "T";
  head.data_rez = val(s, kHead, "data_rez").date();
  // Has to be read before customer_lookup(), which overwrites head.dost_spos when it finds the
  // customer's card.
  const std::string dost = text::left(txt(s, kHead, "dost_spos"), 3);
  customer_lookup(false);
  head.dost_spos = dost;  // the order's own terms, not the card's
  follow_warehouse();
  // Lines are loaded just for orders of the current warehouse. For another warehouse the copy is
  // emptied, so that it does not go on showing the lines of the order viewed before.
  if (mg_ == var_num(cx_, "mag_akt", 1)) {
    load_lines();
  } else {
    clear_copy(cx_, kCopy);
  }
}

// The first call opens the filter window for the warehouse and customer of the current order, or
// for the current warehouse and customer 0 when no order is on display. The next call drops the
// filter and shows rec_ again.
void CustomerOrders::toggle_filter() {
  if (filtered_) {
    filtered_ = false;
    show();
    return;
  }
  filtered_ = true;
  store::Session& s = *cx_.session;
  // Cleared before the window runs, so that a true left from earlier is not taken for its answer;
  // pok_all found true afterwards cancels the filter.
  trade::set_var(cx_, "pok_all", Value(false));
  double mg = var_num(cx_, "mag_akt", 1), ktr = 0;
  if (rec_ && s.go(rec_, kHead)) {
    mg = num(s, kHead, "magazyn");
    ktr = num(s, kHead, "kontrahent");
  }
  shell::lib::run_or_tell(cx_, "zam_filt", {Value(mg, 0), Value(ktr, 0)});
  if (trade::var_flag(cx_, "pok_all")) filtered_ = false;
}

// --- new orders

void CustomerOrders::new_order() {
  // Nothing is written yet: rec_ stays 0 until save() appends the header.
  new_ = true;
  rec_ = 0;
  clear_copy(cx_, kCopy);
  const Date today = cx_.clock().today();
  // Currency, customer priority and the SMS flag are carried over the reset of the panel from the
  // order shown before.
  const std::string wl = head.waluta;
  const int kl = head.prior_kl;
  const bool sms = head.sms_blok;
  head = CustomerHeaderPanel();
  head.data = today;
  // An order begun on 1 March gets the term 15 March and the reservation date 8 March.
  head.termin = today.plus_days(14);
  head.data_rez = today.plus_days(7);
  head.magazyn = var_num(cx_, "mag_akt", 1);
  head.priorytet = " ";  // the user must choose
  head.dost_spos = "EXW";
  head.info = var_text(cx_, "std_zinf_o");
  head.waluta = wl;
  head.prior_kl = kl;
  head.sms_blok = sms;
  line.indeks = line.ilosc = 0;
  customer_lookup(false);
  // Set once more because customer_lookup() may have put a card's delivery terms in its place.
  head.dost_spos = "EXW";
}

void CustomerOrders::set_customer(double kod, bool typed) {
  head.kontrahent = kod;
  customer_lookup(typed);
}

// Fills the panel from the customer's card in ODB. With typed false the price type and the
// discount are reset first; with typed true the previous price type stays when the card has no
// usable kod_ceny. A missing card clears the description and sets price type D, and the discount
// then stays as it stood on entry or was reset.
void CustomerOrders::customer_lookup(bool typed) {
  store::Session& s = *cx_.session;
  if (!typed) {
    head.cena_typ = "D";
    head.rabat = 0;
  }
  trade::AreaGuard guard(cx_);
  if (trade::is_open(s, "ODB") &&
      trade::seek_in(s, "ODB", 1, Value(text::str(head.kontrahent, 6)))) {
    auto t = [&](const char* f) { return text::alltrim(txt(s, "ODB", f)); };
    head.opis_ktr = t("nazwa_1") + " " + t("nazwa_2") + "\n" + t("nazwa_3") + " " + t("nazwa_4") +
                    "\nNIP: " + txt(s, "ODB", "nip");
    // Accepts D, H or one digit from 1 to 9. A code such as "0" or "12" leaves the price type that
    // was set before.
    const std::string kc = text::alltrim(txt(s, "ODB", "kod_ceny"));
    if (kc.size() == 1 && (kc == "D" || kc == "H" || (kc[0] >= '1' && kc[0] <= '9')))
      head.cena_typ = kc;
    head.rabat = num(s, "ODB", "rabat");
    head.dost_spos = text::left(txt(s, "ODB", "dost_spos"), 3);
    head.card_found = true;
    trade::set_var(cx_, "glob_odb", Value(head.kontrahent, 0));
  } else {
    head.opis_ktr.clear();
    head.card_found = false;
    head.cena_typ = "D";
    trade::set_var(cx_, "glob_odb", Value(0));
  }
}

void CustomerOrders::pick_customer() {
  // glob_odb carries the present customer into the picking window and brings the picked one back.
  trade::set_var(cx_, "glob_odb", Value(head.kontrahent, 0));
  shell::lib::run_or_tell(cx_, "get_ktr", {Value(1), Value("O")});
  const double got = var_num(cx_, "glob_odb");
  if (new_) {
    set_customer(got, false);
    return;
  }
  // Outside a new order: the list goes to the picked customer's first order.
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(kHead);
  if (!wa) return;
  s.set_order(*wa, 2);
  s.seek(*wa, Value(text::str(got, 6)));
  // When the customer has no order the seek ends past the last record, and rec_ becomes 0.
  rec_ = s.eof(kHead) ? 0 : s.recno(kHead);
  show();
}

// The header texts the user can edit freely. save() writes them with a new order, and
// lock_toggle() writes them again at locking, so later edits in the panel are stored then.
Fields CustomerOrders::typed_texts() const {
  return {{"data_rez", Value(head.data_rez)}, {"nr_vin", Value(head.nr_vin)},
          {"osoba", Value(head.osoba)},       {"tel_osoba", Value(head.tel_osoba)},
          {"info_1", Value(head.info_1)},     {"info_2", Value(head.info_2)},
          {"info", Value(head.info)},         {"dost_spos", Value(head.dost_spos)}};
}

// The checks run before the first write: a chosen customer, a tax number that is not blocked and a
// known order type. If one fails, the order stays unsaved and the panel keeps what was typed.
bool CustomerOrders::save() {
  store::Session& s = *cx_.session;
  if (!partner_chosen(head.kontrahent)) return false;
  if (!blocked_nip_passes(cx_, head.kontrahent)) {
    missing_ = Missing::partner;
    return false;
  }
  const std::string pr = text::upper(text::alltrim(head.priorytet));
  if (!order_type_known(pr)) return false;
  // Only the length is tested: "EUR" stays, while an empty code or "EURO" becomes PLN.
  if (text::length(text::alltrim(head.waluta)) != 3) head.waluta = "PLN";
  const Fields more = joined(typed_texts(), Fields{{"waluta_s", Value(head.waluta)},
                                                   {"waluta_r", Value(head.waluta)},
                                                   {"sms_blok", Value(head.sms_blok ? "T" : "N")}});
  const uint32_t rec =
      append_header(head.kontrahent, head.data, pr, head.zam_ktr, head.termin, more);
  if (!rec) return false;
  if (store::WorkArea* wa = s.area(kHead)) s.set_order(*wa, 0);
  // The filter is dropped so that show() presents the order just saved.
  filtered_ = false;
  new_ = false;
  rec_ = rec;
  show();
  return true;
}

// --- lines

void CustomerOrders::load_lines() {
  if (!rec_) return;
  // Copies the stored lines of the shown order, found by number, date and time, into RZMP_O and
  // returns their value and currency.
  LoadedLines got = load_order_lines(cx_, kLines, kCopy, ne_, dt_, godz_, true);
  head.wartosc = got.value;
  if (got.skipped_zero) return;  // the header's own value stands
  store::Session& s = *cx_.session;
  if (!s.go(rec_, kHead)) return;
  const Fields f = totals_of(s, kHead, got);
  // The full totals are written when lines were loaded or the header's currency differs from
  // theirs; otherwise only the value is updated.
  if (got.rows > 0 || txt(s, kHead, "waluta_r") != currency_or_pln(got.waluta))
    write_header(f);
  else
    write_header({{"wartosc_nr", Value(got.value, 2)}});
  head.waluta = currency_or_pln(got.waluta);
  store::Session& ss = *cx_.session;
  ss.go_top(kCopy);
  // The first line of the copy goes to the line panel, so the panel matches an order just shown.
  if (!ss.eof(kCopy)) choose_line(ss.recno(kCopy));
}

void CustomerOrders::refresh_value() {
  head.wartosc = copy_value(cx_, kCopy);
}

int CustomerOrders::lines_of(double ind) const {
  return count_in_copy(cx_, kCopy, ind);
}

// Fills the line panel for one item: stock, limits, prices and the warning colours. When the goods
// cannot be read, only the bare min / max label is set and the method ends.
void CustomerOrders::set_index(double ind, int threshold) {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  trade::set_var(cx_, "glob_odb", Value(head.kontrahent, 0));
  if (!read_goods(line, ind, var_num(cx_, "glob_vat_a"))) {
    line.min_max = "min / max";
    return;
  }
  // Services, marked by "U" at the start of uzup, show no stock. set_quantity() takes its
  // reservation from that stock, so none is proposed for them.
  const bool service = text::left(txt(s, "CN", "uzup"), 1) == "U";
  // test_stan() hands its results back through these variables; clearing them first keeps the
  // figures of the previous item from showing through.
  trade::set_var(cx_, "glob_stan", Value(0));
  trade::set_var(cx_, "glob_stan_dp", Value(0));
  trade::set_var(cx_, "glob_smin", Value(0));
  trade::set_var(cx_, "glob_smax", Value(0));
  trade::test_stan(cx_, ind, "");
  line.stan = service ? 0 : var_num(cx_, "glob_stan");
  line.stan_dp = service ? 0 : var_num(cx_, "glob_stan_dp");
  line.smin = var_num(cx_, "glob_smin");
  line.smax = var_num(cx_, "glob_smax");
  trade::seek_index(s, "CN", ind);
  const double price_d = text::val(trade::test_cena(cx_, ind, "D"));
  // CN is positioned again before each price test, so the price is read for this item even if the
  // call before moved the table.
  trade::seek_index(s, "CN", ind);
  double p = text::val(trade::test_cena(cx_, ind, head.cena_typ));
  const std::string wl = text::alltrim(head.waluta);
  const bool pln = wl == "PLN" || wl.empty();
  // Outside PLN the price comes from currency_price(), based on the D price, and the price found
  // for the customer's type is dropped.
  if (!pln) p = currency_price(cx_, ind, wl, price_d);
  // A price of 200 with a discount of 15 percent gives 170.
  line.cena = r2(p * (100 - head.rabat) / 100);
  // The undiscounted base from which leave_price() works out its floor and add_line() the
  // discount. In PLN it is the D price, even when the customer buys at another price type.
  line.cena_baz = std::min(999999.0, pln ? price_d : p);
  line.min_max = "min / max = " + text::alltrim(text::str(line.smin, 12, 1)) + " / " +
                 text::alltrim(text::str(line.smax, 12, 1));
  line.typ_zam = head.priorytet;
  // Warns of repeats: with a threshold of 0, one line of the same item already in the order turns
  // it red.
  line.red = lines_of(ind) > threshold;
  line.hist_green = open_supplier_quantity(cx_, ind) > 0;
}

void CustomerOrders::pick_goods() {
  pick_goods_into(line);
  // The customer's line may be added as soon as its goods are picked.
  if (line.indeks != 0) line.can_add = true;
}

// Proposes a reservation no larger than the quantity and both stock figures: quantity 10, stan 7
// and stan_dp 4 give 4, and a negative stock gives 0. A negative quantity may still be added but
// reserves nothing.
void CustomerOrders::set_quantity(double qty) {
  line.ilosc = qty;
  line.can_add = line.indeks != 0 && qty != 0;
  if (qty > 0 && line.rezerwuj)
    line.rezerwacja = std::max(0.0, std::min({qty, line.stan, line.stan_dp}));
  else
    line.rezerwacja = 0;
}

// Raises a price that goes below the allowed discount, which is the larger of the customer's and
// has_rabat_t. With a base of 200 and limits of 5 and 10 percent the floor is 180, so 170 becomes
// 180 while 190 stays.
void CustomerOrders::leave_price() {
  const double limit = std::max(head.rabat, var_num(cx_, "has_rabat_t"));
  const double lowest = r2(line.cena_baz * (100 - limit) / 100);
  if (line.cena < lowest) line.cena = lowest;
}

// Reserves the stock first and writes the line afterwards, because the line has to record what was
// really obtained. The same line goes to ZMP_O and to the copy, each with a few fields of its own.
bool CustomerOrders::add_line() {
  store::Session& s = *cx_.session;
  if (!line_typed(line) || !order_for_lines(false)) return false;
  // Limited again here, because the reservation in the panel need not be the one set_quantity()
  // proposed.
  const double want = std::max(0.0, std::min({line.rezerwacja, line.ilosc, line.stan_dp}));
  const double rez = reserve(cx_, line.indeks, want);
  const DateTime now = cx_.clock().now();
  const double lp = next_line_number();
  const double base = std::clamp(line.cena_baz, 0.0, 999999.0);
  const std::string wl = currency_or_pln(head.waluta);
  const LineTarget o = shown_target(head.kontrahent, head.termin);
  const NewLine nl{line.indeks, line.ilosc, line.cena, base, rez, line.nazwa, line.kod_prod};
  const Fields own = {{"vat", Value(line.vat, 0)},      {"waluta_s", Value(wl)},
                      {"waluta_r", Value(wl)},          {"komentarz", Value(line.komentarz)},
                      {"typ_zam", Value(line.typ_zam)}, {"licz_porz", Value(lp, 0)}};
  // The copy also holds the discount against the base price: base 200 and price 170 give 15.0. A
  // base of 0 gives 0, which avoids dividing by it.
  const Fields row =
      joined(copy_line(o, nl), own,
             Fields{{"rabat", Value(base != 0 ? (base - line.cena) / base * 100 : 0.0, 1)},
                    {"rezerwacja", Value(rez, 3)}});
  const Fields stored =
      joined(stored_line(o, nl, now), own, Fields{{"priorytet", Value(head.priorytet)}});
  if (!append_line(stored, row)) {
    // Without a stored line nothing would account for the units already taken, so they go back to
    // the card.
    if (rez > 0) give_back(cx_, line.indeks, rez);
    return false;
  }
  s.flush();
  line_added(line, head.wartosc, now);
  search_log(cx_, line.kod_prod, line.stan_dp, line.ilosc, "ZO");
  // The panel ends up with the amount actually reserved, which may be less than was asked for.
  line.rezerwacja = rez;
  return true;
}

void CustomerOrders::choose_line(uint32_t copy_recno) {
  const std::optional<CopyRow> r = take_copy_row(line, copy_recno);
  if (!r) return;
  line.rezerwacja = r->rezerwacja;
  line.typ_zam = r->typ_zam;
}

void CustomerOrders::remove_line() {
  store::Session& s = *cx_.session;
  const std::optional<CopyRow> r = current_copy_row(cx_, kCopy);
  if (!r) return;
  // Only a stored line of the row's index and quantity and reservation goes;
  // a line changed elsewhere is not taken in its place.
  const uint32_t rec =
      find_order_line(cx_, kLines, ne_, dt_, godz_, r->indeks, r->ilosc, r->rezerwacja);
  // With no matching stored line nothing is deleted; the copy is loaded anew so that the user sees
  // the present state.
  if (rec == 0) {
    load_lines();
    return;
  }
  // Back to the row read above, as the deletion acts on the current record of the copy.
  s.go(r->recno, kCopy);
  s.delete_record(kCopy);
  drop_line(rec, r->indeks, true);
  refresh_value();
  s.go_top(kCopy);
  if (!s.eof(kCopy)) choose_line(s.recno(kCopy));
}

// Deletes the current line by key: only in an open order and after a confirmation. Unlike
// remove_line(), it deletes the copy row before looking for the stored line, and it ends with
// show(), which rebuilds the whole display.
void CustomerOrders::del_key() {
  store::Session& s = *cx_.session;
  if (!current_is_open()) return;
  if (!line_delete_confirmed(head.numer, line.indeks)) return;
  const std::optional<CopyRow> r = current_copy_row(cx_, kCopy);
  if (!r) return;
  s.delete_record(kCopy);
  const uint32_t rec =
      find_order_line(cx_, kLines, ne_, dt_, godz_, r->indeks, r->ilosc, r->rezerwacja);
  if (rec) drop_line(rec, r->indeks, false);
  show();
}

void CustomerOrders::drop_line(uint32_t rec, double ind, bool stamped) {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  s.go(rec, kLines);
  // The stored line says how much to return, not the copy, and it is read before the record is
  // dropped.
  const double stored_rez = num(s, kLines, "rezerwacja");
  if (stored_rez != 0) give_back(cx_, ind, stored_rez);
  drop_stored_line(cx_, kLines, rec, stamped);
  s.flush();
}

// Switches a line between placed and not placed. A line that is already finished, or one in a
// locked order, is left alone.
void CustomerOrders::toggle_placement() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kCopy) || s.eof(kCopy) || !s.recno(kCopy)) return;
  if (txt(s, kCopy, "status") == "R" || !current_is_open()) return;
  const double qty = num(s, kCopy, "ilosc"), real = num(s, kCopy, "realizacja");
  // Nothing is left to deliver, so the copy row is marked as realised and the placement question
  // does not arise. This needs no dispatcher's right.
  if (qty <= real) {
    s.replace(kCopy, {{"status", Value("R")}});
    return;
  }
  if (!has_right(cx_, 'D')) {
    tell(cx_, "Brak uprawnień do zmiany statusu pozycji zamówienia - poproś 'dyspozytora'...",
         kRefusedTitle, 4);
    return;
  }
  const double w = num(s, kCopy, "wskaznik");
  if (!ask(cx_, "Zmienić status ulokowania?",
           std::string("Zamówienie: ") + (w > 2 ? "ULOKOWANE" : "NIEULOKOWANE")))
    return;
  // Anything below 3 becomes 3 and anything else becomes 2, so 1 turns into 3 and 3 into 2. This
  // agrees with the question above, which calls values over 2 placed.
  const double nw = w < 3 ? 3 : 2;
  // Remembered so that the copy can be put back on the user's row after the work on the stored
  // line.
  const uint32_t row = s.recno(kCopy);
  s.replace(kCopy, {{"wskaznik", Value(nw, 0)}});
  const uint32_t rec = find_order_line(cx_, kLines, ne_, dt_, godz_, num(s, kCopy, "indeks"), qty,
                                       num(s, kCopy, "rezerwacja"));
  if (rec) {
    trade::AreaGuard guard(cx_);
    s.go(rec, kLines);
    s.replace(kLines, {{"wskaznik", Value(nw, 0)}});
  }
  s.go(row, kCopy);
}

// Tries to reserve what the lines of the order still lack. Lines that are covered, or for which no
// stock is obtained, are left as they are.
void CustomerOrders::top_up() {
  if (!rec_) return;
  store::Session& s = *cx_.session;
  each_order_line(cx_, kLines, ne_, dt_, godz_, [&](uint32_t rec) {
    const double qty = num(s, kLines, "ilosc"), real = num(s, kLines, "realizacja"),
                 rez = num(s, kLines, "rezerwacja");
    // Ordered 10, delivered 4 and reserved 2 leave 4 to reserve. A line delivered beyond its
    // quantity counts as needing 0.
    const double missing = std::max(0.0, std::max(0.0, qty - real) - rez);
    if (missing <= 0) return;
    const double ind = num(s, kLines, "indeks");
    const double got = reserve(cx_, ind, missing);
    if (got <= 0) return;
    // The line is selected again, since reserve() works on other data in between; the lock and the
    // replacement act on the current record.
    s.go(rec, kLines);
    // The reservation is read afresh under the lock and the new units are added to that value, so
    // a change made meanwhile is not overwritten.
    trade::RecordLock lock(s, kLines);
    // Units taken that the line cannot record go back to the card.
    if (!lock.held() || !s.refresh_record(kLines) ||
        !s.replace(kLines,
                   {{"rezerwacja", Value(trade::r3(num(s, kLines, "rezerwacja") + got), 3)}}))
      give_back(cx_, ind, got);
  });
  s.flush();
  load_lines();
}

// Works on the current record of ZMP_O, so the caller must stand on the line. It returns true when
// units went back, and it does not clear the line's rezerwacja, which is left to the caller.
// Negative reservations are passed on only with any_sign.
bool CustomerOrders::give_back_here(bool any_sign) {
  store::Session& s = *cx_.session;
  const double rez = num(s, kLines, "rezerwacja");
  if (rez == 0 || (rez < 0 && !any_sign)) return false;
  return give_back(cx_, num(s, kLines, "indeks"), rez);
}

void CustomerOrders::release_all() {
  if (!rec_) return;
  if (!ask(cx_, "Czy rzeczywiście mam zdjąć z zamówienia wszystkie ewentualne rezerwacje?",
           "Jesteś pewien, że tego chcesz?!"))
    return;
  store::Session& s = *cx_.session;
  each_order_line(cx_, kLines, ne_, dt_, godz_, [&](uint32_t rec) {
    give_back_here(false);
    // Returning the units may have moved the table, so the line is selected again before its
    // reservation is cleared.
    s.go(rec, kLines);
    s.replace(kLines, {{"rezerwacja", Value(0.0, 3)}});
  });
  s.flush();
  load_lines();
}

// --- imports

void CustomerOrders::import_file() {
  // take_import() reserves stock when rob_rez is true, so a value left by an EPC import must not
  // carry over to a file.
  trade::set_var(cx_, "rob_rez", Value(false));
  create_import_cursors(cx_, true, true);
  if (!order_for_lines(true)) return;
  // The file dialog runs first, as an argument, and its result tells take_import() whether the
  // order had lines.
  take_import(true, file_dialog(head.kontrahent));
}

void CustomerOrders::import_epc() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "CEN_ZEW")) {
    tell(cx_, "Zdefiniuj położenie cennika zewnętrznego... ('cenniki zewnętrzne')...",
         kRefusedTitle, 4);
    return;
  }
  // A vehicle identification number has 17 characters; any other length is refused before an order
  // is touched.
  if (text::length(text::alltrim(head.nr_vin)) != 17) {
    tell(cx_, "Numer VIN ma niewłaściwą długość... popraw...", kRefusedTitle, 4);
    missing_ = Missing::vin;
    return;
  }
  if (!order_for_lines(true)) return;
  // For catalogue goods the tick in the line panel decides whether the imported lines reserve
  // stock.
  trade::set_var(cx_, "rob_rez", Value(line.rezerwuj));
  create_import_cursors(cx_, true, false);
  shell::lib::run_or_tell(cx_, "ewis_epc",
                          {Value("ZMO"), Value(0), Value(0), Value(0), Value(head.cena_typ),
                           Value(0), Value(0), Value("P"), Value(text::alltrim(head.nr_vin))});
  // With from_file false the import leaves the header's customer, date and term alone, whatever
  // the rows hold.
  take_import(false, true);
}

// Appends the rows of IMPT to the shown order, in ZMP_O and in the copy alike. Nothing happens
// without a current order, without an open IMPT or when it has no rows.
void CustomerOrders::take_import(bool from_file, bool had_lines) {
  store::Session& s = *cx_.session;
  if (!rec_ || !trade::is_open(s, "IMPT")) return;
  const bool rob_rez = trade::var_flag(cx_, "rob_rez");
  s.go(rec_, kHead);
  // The header is read again because dialogs ran since it was shown, and the new lines are tied to
  // the order by these key values.
  s.refresh_record(kHead);
  dt_ = val(s, kHead, "data").date();
  godz_ = txt(s, kHead, "godzina");
  ne_ = num(s, kHead, "num_ewid");
  head.termin = val(s, kHead, "termin").date();
  const DateTime now = cx_.clock().now();
  // Only a file brought into an order without lines may change the header's customer, date and
  // term; existing lines would otherwise disagree with it.
  bool empty = from_file && !had_lines && !has_stored_lines();
  std::vector<uint32_t> rows;
  // The record numbers are gathered first, so the loops below do not depend on where the work in
  // between leaves IMPT.
  s.scan(*s.area("IMPT"), [&] {
    rows.push_back(s.recno("IMPT"));
    return true;
  });
  if (rows.empty()) return;
  Date order_date = head.data, due = head.termin;
  if (from_file) {
    s.go(rows.front(), "IMPT");
    const std::string kom = txt(s, "IMPT", "komentarz");
    Date od, dd;
    // When the first row's comment can be read as a partner's reference with dates, it becomes the
    // customer's order number and supplies the order date and the term.
    if (partner_dates(kom, od, dd)) {
      head.zam_ktr = text::rtrim(kom);
      order_date = od;
      due = dd;
    }
  }
  // The file's customer is a customer like any other: the blocked tax
  // numbers refuse it before anything is written.
  if (empty) {
    for (uint32_t r : rows) {
      s.go(r, "IMPT");
      const double k = num(s, "IMPT", "kontrahent");
      if ((k != head.kontrahent || order_date != dt_) && !blocked_nip_passes(cx_, k)) return;
      break;
    }
  }
  for (uint32_t r : rows) {
    s.go(r, "IMPT");
    const ImportedLine l = imported_line(s);
    const double rk = l.kontrahent;
    // Happens at most once, as empty is cleared inside. dt_ changes together with the header's
    // date, so the lines that follow are stored under the new key.
    if (empty && (rk != head.kontrahent || order_date != dt_)) {
      write_header({{"kontrahent", Value(rk, 0)},
                    {"data", Value(order_date)},
                    {"zam_ktr", Value(text::left(head.zam_ktr, 30))},
                    {"termin", Value(due)}});
      head.kontrahent = rk;
      head.data = dt_ = order_date;
      head.termin = due;
      empty = false;
      s.go(r, "IMPT");
    }
    const double ind = l.indeks, qty = l.ilosc, cr = l.cenar, cs = l.cenas, vat = l.vat;
    const std::string &ws = l.waluta_s, &wr = l.waluta_r, &pr = l.priorytet, &typ = l.typ_zam;
    const std::string kom = from_file ? l.komentarz : std::string("wg zam.");
    const Fields contract = from_file ? l.contract : Fields();
    // rez is what reserve() really obtained and may be less than the quantity; without rob_rez it
    // is 0.
    const double rez = rob_rez ? reserve(cx_, ind, qty) : 0;
    std::string nz, kp;
    {
      trade::AreaGuard guard(cx_);
      // Name and product code come from CN; an item not found there is still imported, with both
      // left empty.
      if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
        nz = txt(s, "CN", "nazwa");
        kp = txt(s, "CN", "kod_prod");
      }
    }
    const LineTarget o = shown_target(head.kontrahent, head.termin);
    const NewLine nl{ind, qty, cr, cs, rez, nz, kp};
    const Fields own = {{"komentarz", Value(kom)}, {"priorytet", Value(pr)},
                        {"vat", Value(vat, 0)},    {"waluta_s", Value(ws)},
                        {"waluta_r", Value(wr)},   {"typ_zam", Value(typ)}};
    // The copy row also gets the discount: a base of 100 and a price of 80 give 20.0, and a base
    // of 0 gives 0.
    append_line(joined(stored_line(o, nl, now), own, contract),
                joined(copy_line(o, nl), own,
                       Fields{{"rezerwacja", Value(rez, 3)},
                              {"rabat", Value(cs != 0 ? (cs - cr) / cs * 100 : 0.0, 1)}},
                       contract));
  }
  s.flush();
  refresh_value();
}

// --- header actions

void CustomerOrders::lock_toggle() {
  // A new order has no stored header to lock, and under a filter the action is refused as well.
  if (!rec_ || new_ || filtered_) return;
  if (lock_refused()) return;
  if (mg_ != 0 && !warehouse_usable(cx_, static_cast<int>(mg_))) return;
  store::Session& s = *cx_.session;
  const Fields stamp = update_stamp(cx_, cx_.clock().now());
  if (current_is_open()) {
    // Locking asks more than unlocking: repeated items must be accepted and a contact telephone
    // given. Unlocking depends on rights instead.
    if (!repeats_accepted(cx_, kCopy, false)) return;
    if (text::alltrim(head.tel_osoba).empty()) {
      tell(cx_, "Musisz podać telefon kontaktowy, wybrany z kartoteki osób kontaktowych...",
           kRefusedTitle, 4);
      missing_ = Missing::phone;
      return;
    }
    // The blank is the locked state, as current_is_open() looks for "N". The editable header texts
    // are stored in the same write.
    const Fields f = {{"blok", Value(" ")}, {"termin", Value(head.termin)}};
    write_header(joined(f, typed_texts(), stamp));
  } else {
    // The customer's orders are unlocked by a dispatcher, the S right or their creator.
    if (!unlock_confirmed(has_right(cx_, 'S') || has_right(cx_, 'D'),
                          "Odblokować zamówienie może jedynie 'D'-dyspozytor lub ten, kto "
                          "sporządził zamówienie - przykro mi..."))
      return;
    write_header(joined({{"blok", Value("N")}}, stamp));
  }
  s.flush();
  show();
}

// Deletes the shown order, or restores it if it is already deleted, together with its lines.
// Returns true once this is done and false when the right, the confirmation or deleting_here()
// stops it.
bool CustomerOrders::delete_toggle() {
  if (!rec_ || filtered_) return false;
  if (!has_right(cx_, 'A')) {
    tell(cx_, "Wymagane uprawnienia 'A'-administrator...", kRefusedTitle, 4);
    return false;
  }
  store::Session& s = *cx_.session;
  const DeletedShown view = deleted_view();
  s.go(rec_, kHead);
  const bool restoring = s.deleted(kHead);
  if (!ask(cx_,
           restoring ? "Czy na pewno chcesz przywrócić to zamówienie?"
                     : "Czy na pewno chcesz usunąć to zamówienie?",
           "Kasujemy?!"))
    return false;
  if (!deleting_here()) return false;
  // The question and the check ran in between, so the header is selected again before it is
  // changed.
  s.go(rec_, kHead);
  if (restoring)
    s.recall(kHead);
  else
    s.delete_record(kHead);
  const DateTime now = cx_.clock().now();
  each_order_line(cx_, kLines, ne_, dt_, godz_, [&](uint32_t rec) {
    // The reservation is cleared only when its units went back. A restored order does not reserve
    // its stock anew; top_up() does that.
    if (give_back_here(true)) {
      s.go(rec, kLines);
      s.replace(kLines, {{"rezerwacja", Value(0.0, 3)}});
    }
    s.go(rec, kLines);
    // Restoring empties time_del, while user_del takes the current user in both directions.
    s.replace(kLines, {{"time_del", restoring ? Value(DateTime()) : Value(now)},
                       {"user_del", Value(var_text(cx_, "has_user"))}});
    if (restoring)
      s.recall(kLines);
    else
      s.delete_record(kLines);
  });
  s.flush();
  // With deleted orders hidden, the display moves on to the next header, or to none after the
  // last.
  if (!restoring && !show_deleted_) {
    s.go(rec_, kHead);
    s.skip(1, kHead);
    rec_ = s.eof(kHead) ? 0 : s.recno(kHead);
  }
  show();
  return true;
}

// Closes the order by hand: reserved units go back, each line counts as delivered in full and gets
// status R, and so does the header.
void CustomerOrders::realise() {
  if (!rec_ || new_ || filtered_) return;
  if (!has_right(cx_, 'A')) {
    tell(cx_, "Wymagane uprawnienia 'A'-administrator...", kRefusedTitle, 4);
    return;
  }
  if (!ask(cx_, "Czy rzeczywiście chcesz ustawić zamówienie jako 'zrealizowane'?",
           "Jesteś pewien?!"))
    return;
  store::Session& s = *cx_.session;
  each_order_line(cx_, kLines, ne_, dt_, godz_, [&](uint32_t rec) {
    give_back_here(true);
    s.go(rec, kLines);
    s.replace(kLines, {{"rezerwacja", Value(0.0, 3)},
                       {"realizacja", Value(num(s, kLines, "ilosc"), 3)},
                       {"status", Value("R")}});
  });
  store::WorkArea* wa = s.area(kHead);
  if (wa) {
    // The header is found by the key of warehouse, number, date and time; rec_ changes only when
    // the seek succeeds.
    s.set_order(*wa, 4);
    if (s.seek(*wa, Value(trade::order_header_key(mg_, ne_, dt_, godz_)))) {
      rec_ = s.recno(kHead);
      s.replace(kHead, joined({{"status", Value("R")}}, update_stamp(cx_, cx_.clock().now())));
    }
  }
  s.flush();
  show();
}

// Changes the currency code and leaves the amounts as they are; no price is converted. For a new
// order, or one of another warehouse, only the panel changes.
void CustomerOrders::set_currency(const std::string& wl) {
  head.waluta = wl;
  if (new_ || !rec_ || mg_ != var_num(cx_, "mag_akt", 1)) return;
  store::Session& s = *cx_.session;
  replace_in_lines(cx_, kLines, ne_, dt_, godz_,
                   {{"waluta_r", Value(wl)}, {"waluta_s", Value(wl)}});
  write_header({{"waluta_r", Value(wl)}, {"waluta_s", Value(wl)}});
  s.flush();
}

void CustomerOrders::set_prior_kl(int n) {
  // Values outside the range are pulled to its ends: 5 becomes 3 and -1 becomes 0.
  head.prior_kl = std::clamp(n, 0, 3);
  if (!new_ && rec_) write_header({{"prior_kl", Value(head.prior_kl)}});
}

void CustomerOrders::set_sms_blok(bool on) {
  head.sms_blok = on;
  if (!new_ && rec_) write_header({{"sms_blok", Value(on ? "T" : "N")}});
}

// Makes the order ready for another SMS. It needs an earlier ready time and an order younger than
// 30 days: one dated 1 June can be reset up to 30 June.
void CustomerOrders::sms_reset() {
  store::Session& s = *cx_.session;
  if (!rec_ || !s.go(rec_, kHead)) return;
  const DateTime ready = val(s, kHead, "sms_ready").datetime();
  const DateTime sent = val(s, kHead, "sms_sent").datetime();
  const Date today = cx_.clock().today();
  if (ready.empty() || head.data.empty() || today.jdn() - head.data.jdn() >= 30) return;
  if (!ask(cx_, "Czy na pewno chcesz ustawić nowy, 'lepszy' status gotowości na SMS-a?",
           sent.empty() ? "SMS nie był jeszcze generowany"
                        : "SMS był wygenerowany dnia: " + text::ttoc(sent)))
    return;
  // The fixed day in 1958 stands for "not sent since the reset"; sms_tooltip() shows only sending
  // times later than it.
  write_header({{"sms_ready", Value(cx_.clock().now())},
                {"sms_sent", Value(*DateTime::from_parts(1958, 3, 14, 0, 0, 0))}});
}

std::string CustomerOrders::sms_tooltip() const {
  store::Session& s = *cx_.session;
  if (!rec_ || new_ || !s.go(rec_, kHead)) return "prawy klawisz - zmien status wysłania SMS-a";
  const DateTime ready = val(s, kHead, "sms_ready").datetime();
  const DateTime sent = val(s, kHead, "sms_sent").datetime();
  std::string t;
  if (!ready.empty()) t += "Status gotowości do wysłania SMS-a: " + text::ttoc(ready) + "\r\n";
  if (!sent.empty() && sent > *DateTime::from_parts(1958, 3, 14, 0, 0, 0))
    t += "SMS wygenerowano: " + text::ttoc(sent) + "\r\n";
  // The same conditions as in sms_reset(), so the hint appears when a reset would get as far as
  // its question.
  if (!ready.empty() && !head.data.empty() && cx_.clock().today().jdn() - head.data.jdn() < 30)
    t += "\r\nprawy klawisz - ustaw nowy status gotowości do wysłania SMS-a\r\n";
  return t;
}

// Needs the A or D right and a stored order; otherwise it returns without a message.
void CustomerOrders::change_customer(double kod) {
  if (new_ || !rec_ || kod == 0) return;
  if (!has_right(cx_, 'A') && !has_right(cx_, 'D')) return;
  // The customer of a stored order is a customer like any new one: the
  // blocked tax numbers refuse it here too.
  head.kontrahent = kod;
  customer_lookup(true);
  if (!blocked_nip_passes(cx_, kod)) {
    // The panel already holds the refused customer, so show() brings back the stored one.
    show();
    return;
  }
  store::Session& s = *cx_.session;
  write_header({{"kontrahent", Value(kod, 0)}});
  // The customer's number is kept on the lines too and has to change together with the header.
  replace_in_lines(cx_, kLines, ne_, dt_, godz_, {{"kontrahent", Value(kod, 0)}});
  s.flush();
  show();
}

void CustomerOrders::pick_contact() {
  // 9999 is treated like 0 here, as no customer chosen.
  if (head.kontrahent == 0 || head.kontrahent == 9999) {
    tell(cx_, "Najpierw wskaż kontrahenta, dopiero potem osobę do kontaktów...", kRefusedTitle, 4);
    return;
  }
  // These variables carry the present person into the picking window and the chosen one back. The
  // result stays in the panel; name and telephone reach the table through typed_texts().
  trade::set_var(cx_, "glob_nazwa_1", Value(head.osoba));
  trade::set_var(cx_, "glob_nazwa_2", Value(""));
  trade::set_var(cx_, "glob_tel", Value(""));
  trade::set_var(cx_, "glob_blok", Value("N"));
  shell::lib::run_or_tell(cx_, "get_ktnt",
                          {Value("O"), Value(head.kontrahent, 0), Value(head.opis_ktr)});
  head.osoba = text::alltrim(var_text(cx_, "glob_nazwa_1")) + " " +
               text::alltrim(var_text(cx_, "glob_nazwa_2"));
  head.tel_osoba = var_text(cx_, "glob_tel");
  head.sms_blok = var_text(cx_, "glob_blok") == "T";
}

void CustomerOrders::pick_contract() {
  // glob_knot takes the present contract in and brings the chosen one back, trimmed.
  trade::set_var(cx_, "glob_knot", Value(head.kontrakt));
  shell::lib::run_or_tell(
      cx_, "get_knot",
      {Value("O"), Value(head.kontrahent, 0), Value(text::alltrim(head.opis_ktr))});
  head.kontrakt = text::alltrim(var_text(cx_, "glob_knot"));
}

void CustomerOrders::documents() {
  open_documents(cx_, "O", head.kontrahent, head.opis_ktr, "cent_typ", "cent_pth",
                 "Najpierw wskaż klienta...");
}

void CustomerOrders::show_deleted() {
  // Only sets the flag; deleted orders appear at the next show(), and close() clears it.
  show_deleted_ = true;
}

DeletedShown CustomerOrders::deleted_view() const {
  return DeletedShown(*cx_.session, show_deleted_);
}

}  // namespace qel::orders
