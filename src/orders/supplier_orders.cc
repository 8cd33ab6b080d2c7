/*
 * Keeps the book of orders to suppliers on top of OrderBookCore: ZMA_D holds the headers, ZMP_D
 * the stored lines and RZMP_D a working copy of the current order's lines. The path centres on
 * refresh(), which takes the header under ZMA_D's pointer as the current order (rec_), fills head
 * from it and reloads the copy; methods that change the order therefore place the pointer first
 * and refresh after. Lines belong to a header by its number, date and time (ne_, dt_, godz_), not
 * by record number. The header field blok governs editing: "N" is an order open for changes,
 * another value a locked one.
 */
#include "orders/supplier_orders.h"

#include <algorithm>
#include <cmath>

#include "orders/order_headers.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "trade/documents/prices.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/numbering.h"

namespace qel::orders {

using trade::int_text;
using trade::num;
using trade::txt;
using trade::val;
using trade::var_num;
using trade::var_text;

namespace {

constexpr const char* kHead = "ZMA_D";
constexpr const char* kLines = "ZMP_D";
constexpr const char* kCopy = "RZMP_D";

// The header under the pointer not exported yet, or the user asked `question`
// after being told when and by whom it was.
bool export_accepted(Context& cx, const char* question) {
  store::Session& s = *cx.session;
  const DateTime exp = val(s, kHead, "time_exp").datetime();
  // With an empty time_exp the test ends here with true, so a header never exported raises no
  // question.
  return exp.empty() || ask(cx,
                            "Zamówienie było już eksportowane - " + text::ttoc(exp) + " przez: '" +
                                text::alltrim(txt(s, kHead, "user_exp")) + "', " + question,
                            "Jesteś pewien?");
}

// The goods' empty name filled from its second name, or its producer code.
void fill_empty_name(store::Session& s, double ind) {
  // The replace at the end writes to the record this seek finds, so goods that are not found must
  // leave here.
  if (!trade::is_open(s, "CN") || !trade::seek_index(s, "CN", ind)) return;
  if (!text::alltrim(txt(s, "CN", "nazwa")).empty()) return;
  // The second name comes first and the producer code only when that is blank too. With both blank
  // an empty name is written back.
  std::string n = text::alltrim(txt(s, "CN", "nazwa_brd"));
  if (n.empty()) n = text::alltrim(txt(s, "CN", "kod_prod"));
  s.replace("CN", {{"nazwa", Value(n)}});
}

// The goods' name (its empty one filled first), producer code and VAT rate.
struct GoodsText {
  std::string nazwa, kod_prod;
  double vat = 0;
};
// Reading can also write: a blank name is filled in CN before it is read. Goods that are not found
// give empty texts and a rate of 0, and load_buffer() and take_import() still add their line.
GoodsText goods_text(Context& cx, double ind) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  fill_empty_name(s, ind);
  GoodsText g;
  if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
    g.nazwa = txt(s, "CN", "nazwa");
    g.kod_prod = txt(s, "CN", "kod_prod");
    g.vat = num(s, "CN", "vat");
  }
  return g;
}

}  // namespace

SupplierOrders::SupplierOrders(Context& cx)
    : OrderBookCore(cx, {.head = kHead, .lines = kLines, .copy = kCopy, .kind = "ZD"}) {}

bool SupplierOrders::open() {
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(kHead)) {
    s.set_order(*wa, 1);
    above_newest(s, kHead, 20);
  }
  // The copy has to exist before refresh(), which loads or clears it. This is the one step whose
  // failure makes open() fail; a missing ZMA_D is passed over.
  if (!create_lines_copy(cx_, kCopy, false)) return false;
  refresh();
  return true;
}

// Lines may be entered only into an existing, unlocked order of the current warehouse. Although
// const, the call moves ZMA_D's pointer to rec_.
bool SupplierOrders::entry_open() const {
  store::Session& s = *cx_.session;
  if (!rec_ || !s.go(rec_, kHead)) return false;
  return txt(s, kHead, "blok") == "N" && mg_ == var_num(cx_, "mag_akt", 1);
}

void SupplierOrders::choose(uint32_t recno) {
  store::Session& s = *cx_.session;
  if (recno)
    s.go(recno, kHead);
  else {
    // Record 0 means no order: going one past the last record puts the pointer at the end of the
    // table, which refresh() reads as rec_ = 0.
    s.go_bottom(kHead);
    s.skip(1, kHead);
  }
  refresh();
}

void SupplierOrders::sort_by_column(int column) {
  // The supplier's list keeps its pointer, not the shown order.
  sort_list(column, cx_.session->recno(kHead));
}

void SupplierOrders::defaults() {
  head = SupplierDetail();
  blank_header(head);
}

void SupplierOrders::refresh() {
  store::Session& s = *cx_.session;
  // A new order that was begun but not saved is given up by any refresh.
  new_ = false;
  // The supplier's book shows the header under the list's pointer.
  rec_ = trade::is_open(s, kHead) && !s.eof(kHead) ? s.recno(kHead) : 0;
  pass_over_nowhere();
  if (shows_nothing()) {
    defaults();
    return;
  }
  read_header(head, "wartosc_nz");
  head.typ_zam = txt(s, kHead, "typ_zam");
  set_supplier(num(s, kHead, "kontrahent"));
  follow_warehouse();
  // An order of another warehouse shows its header only. The copy is emptied so that the lines of
  // the order shown before do not stay under it.
  if (mg_ != var_num(cx_, "mag_akt", 1)) {
    clear_copy(cx_, kCopy);
    return;
  }
  load_lines();
  // load_lines() may have just stored new totals in the header, so the value is read again after
  // it.
  head.wartosc = num(s, kHead, "wartosc_nz");
}

void SupplierOrders::set_supplier(double kod) {
  head.kontrahent = kod;
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  // DST is searched by the code written as text six places wide. If the supplier is not found,
  // head keeps the code and only the description is emptied.
  if (trade::is_open(s, "DST") && trade::seek_in(s, "DST", 1, Value(text::str(kod, 6)))) {
    auto t = [&](const char* f) { return text::rtrim(txt(s, "DST", f)); };
    head.opis_ktr = t("nazwa_1") + " " + t("nazwa_2") + "\n" + t("nazwa_3") + " " + t("nazwa_4") +
                    "\nNIP: " + txt(s, "DST", "nip");
  } else {
    head.opis_ktr.clear();
  }
}

void SupplierOrders::pick_supplier() {
  // glob_odb carries the code both ways. It is preset to the present supplier, so a choice that
  // leaves the variable alone keeps that supplier.
  trade::set_var(cx_, "glob_odb", Value(head.kontrahent, 0));
  shell::lib::run_or_tell(cx_, "get_ktr", {Value(1), Value("D")});
  set_supplier(var_num(cx_, "glob_odb"));
}

void SupplierOrders::change_supplier(double kod) {
  // A new order has no stored record to change, and code 0 stands for no supplier; both leave the
  // data as it is.
  if (kod == 0 || new_ || !rec_) return;
  store::Session& s = *cx_.session;
  write_header({{"kontrahent", Value(kod, 0)}});
  // Each stored line carries the supplier's code as well, so header and lines have to change
  // together.
  replace_in_lines(cx_, kLines, ne_, dt_, godz_, {{"kontrahent", Value(kod, 0)}});
  s.flush();
  s.go(rec_, kHead);
  refresh();
}

void SupplierOrders::new_order() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kCopy)) {
    tell(cx_, "Spróbuj ponownie...", "Drobny problem...", 4);
    return;
  }
  double last_ktr = 0;
  if (store::WorkArea* wa = s.area(kHead)) {
    s.set_order(*wa, 1);
    s.go_bottom(kHead);
    // The supplier of the last header in order 1 is offered for the new one. In an empty table the
    // code stays 0.
    if (!s.eof(kHead)) last_ktr = num(s, kHead, "kontrahent");
  }
  defaults();
  set_supplier(last_ktr);
  head.priorytet = " ";
  line.indeks = line.ilosc = 0;
  clear_copy(cx_, kCopy);
  // Nothing is stored in ZMA_D yet. rec_ = 0 keeps the other methods from taking the header still
  // under the pointer for this order.
  new_ = true;
  rec_ = 0;
}

bool SupplierOrders::save() {
  store::Session& s = *cx_.session;
  if (!partner_chosen(head.kontrahent)) return false;
  // The letter is trimmed and put in upper case before the check, so "p " is tested and stored as
  // "P".
  head.priorytet = text::upper(text::alltrim(head.priorytet));
  if (!order_type_known(head.priorytet)) return false;
  const uint32_t rec = append_header(head.kontrahent, head.data, head.zam_ktr, Date());
  if (!rec) return false;
  // The pointer goes to the added header first, because refresh() shows whatever is under it and
  // also ends the new-order state.
  s.go(rec, kHead);
  refresh();
  return true;
}

// The order type comes from head and not from a parameter, so the headers take_import() adds for
// other suppliers get the type of the order shown.
uint32_t SupplierOrders::append_header(double ktr, Date data, const std::string& zam_ktr,
                                       Date termin) {
  // A supplier's header starts with no texts and no reservation date.
  return OrderBookCore::append_header(ktr, data, head.priorytet, zam_ktr, termin,
                                      {{"info_1", Value("")}, {"data_rez", Value(Date())}});
}

void SupplierOrders::lock_toggle() {
  if (!rec_ || lock_refused()) return;
  store::Session& s = *cx_.session;
  s.go(rec_, kHead);
  const Fields stamp = update_stamp(cx_, cx_.clock().now());
  if (txt(s, kHead, "blok") == "N") {
    // Locking first checks the copy for repeated goods; a refusal leaves the order open.
    if (!repeats_accepted(cx_, kCopy, true)) return;
    write_header(joined({{"blok", Value(" ")}}, stamp));
  } else {
    // The supplier's orders are unlocked by a dispatcher or their creator.
    if (!unlock_confirmed(has_right(cx_, 'D'),
                          "Możliwość odblokowania zamówienia do dostawcy dostępna jest jedynie "
                          "dla 'D'-dyspozytora..."))
      return;
    // export_accepted() reads the export time and user under the pointer, so it must stand on this
    // order again after the question before it.
    s.go(rec_, kHead);
    if (!export_accepted(cx_, "mimo to chcesz je odblokować?")) return;
    write_header(joined({{"blok", Value("N")}}, stamp));
  }
  s.flush();
  s.go(rec_, kHead);
  refresh();
}

void SupplierOrders::delete_order() {
  if (!rec_) return;
  if (!has_right(cx_, 'D')) {
    tell(cx_, "Wymagane uprawnienia 'D'-dyspozytor...", kRefusedTitle, 4);
    return;
  }
  store::Session& s = *cx_.session;
  s.go(rec_, kHead);
  if (txt(s, kHead, "blok") == "N") return;  // offered for a locked order only
  // Both the right and the lock are checked before the user is asked, and deleting_here() can
  // still stop the deletion after a yes.
  if (!ask(cx_, "Czy na pewno chcesz całkowicie usunąć to zamówienie?", "Kasujemy?!")) return;
  if (!deleting_here()) return;
  s.go(rec_, kHead);
  s.delete_record(kHead);
  // The lines are found by ne_, dt_ and godz_ held in the object, so they can still be reached
  // after their header is deleted.
  each_order_line(cx_, kLines, ne_, dt_, godz_, [&](uint32_t) {
    // The time and user go in before the deletion, while the line is still current.
    s.replace(kLines, {{"time_del", Value(cx_.clock().now())},
                       {"user_del", Value(var_text(cx_, "has_user"))}});
    s.delete_record(kLines);
  });
  s.flush();
  s.go(rec_, kHead);
  // Stepping on from the deleted record lets refresh() start at the header that follows it.
  s.skip(1, kHead);
  refresh();
}

void SupplierOrders::print_type(const std::string& letter) {
  head.typ_zam = letter;
  write_header({{"typ_zam", Value(letter)}});
}

// --- lines

void SupplierOrders::load_lines() {
  if (!rec_) return;
  store::Session& s = *cx_.session;
  LoadedLines got = load_order_lines(cx_, kLines, kCopy, ne_, dt_, godz_, false);
  if (got.skipped_zero) return;  // the header's own figures stand
  s.go(rec_, kHead);
  // Merely showing an order can thus write to its header: the totals counted from its lines are
  // stored on each load, unless a zero was skipped.
  write_header(totals_of(s, kHead, got));
}

void SupplierOrders::set_index(double ind, int threshold) {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  if (!read_goods(line, ind, 22)) {
    line.opak = "";
    return;
  }
  // A pack size below 1 counts as 1: with unit "szt", 0 gives "1 szt" and 12 gives "12 szt".
  line.opak = int_text(std::max(1.0, num(s, "CN", "opak_jedn"))) + " " + line.jm;
  trade::set_var(cx_, "glob_indeks", Value(ind, 0));
  trade::test_stan(cx_, ind, "");
  trade::seek_index(s, "CN", ind);
  trade::test_cena(cx_, ind, "D");
  // The lookups hand back their results in glob_* variables, which the next lookup may overwrite,
  // so they are copied into line at once.
  line.stan = var_num(cx_, "glob_stan");
  line.stan_dp = var_num(cx_, "glob_stan_dp");
  line.cena_baz = var_num(cx_, "glob_cenas");
  line.cena = var_num(cx_, "glob_cenaz");
  line.smin = var_num(cx_, "glob_smin");
  line.smax = var_num(cx_, "glob_smax");
  line.hist_green = open_supplier_quantity(cx_, ind, 51) > 0;
  // The mark needs more rows than the threshold: with one row of these goods in the copy,
  // threshold 0 marks it and threshold 1 does not.
  line.red = count_in_copy(cx_, kCopy, ind) > threshold;
}

void SupplierOrders::pick_goods() {
  pick_goods_into(line);
}

void SupplierOrders::set_quantity(double qty) {
  line.ilosc = qty;
  // Only zero blocks adding; a negative quantity passes.
  line.can_add = line.indeks != 0 && qty != 0;
}

bool SupplierOrders::add_line() {
  store::Session& s = *cx_.session;
  if (rec_) {
    s.go(rec_, kHead);
    s.refresh_record(kHead);  // a lock set at another station counts at once
    if (txt(s, kHead, "blok") != "N") {
      tell(cx_, "Zamówienie zostało zablokowane, nie można do niego niczego więcej dopisać...",
           "Nic z tego - " + text::alltrim(txt(s, kHead, "user_upd")) + " był szybszy...", 4);
      return false;
    }
  }
  // The typed line is checked first, so an incomplete one stops before order_for_lines() runs.
  // Past this point rec_ must name a header, even if the order was new when the method began.
  if (!line_typed(line) || !order_for_lines(false)) return false;
  s.go(rec_, kHead);
  const Date termin = val(s, kHead, "termin").date();
  const double lp = next_line_number();
  // A blank priority is stored as "1".
  const std::string pr = text::alltrim(line.priorytet).empty() ? "1" : line.priorytet;
  const double price = trade::r2(line.cena);
  const DateTime now = cx_.clock().now();
  const LineTarget o = shown_target(head.kontrahent, termin);
  const NewLine nl{line.indeks, line.ilosc, price, line.cena_baz, 0, line.nazwa, line.kod_prod};
  const Fields own = {{"vat", Value(line.vat, 0)},
                      {"komentarz", Value(line.komentarz)},
                      {"priorytet", Value(pr)},
                      {"licz_porz", Value(lp, 0)}};
  // The same line goes to ZMP_D and to the copy. Keep the shared fields in step, since
  // remove_line() and del_key() find the stored line by the index and quantity of the copy's row.
  append_line(joined(stored_line(o, nl, now), own),
              joined(copy_line(o, nl), own,
                     Fields{{"waluta_s", Value("PLN")}, {"waluta_r", Value("PLN")}}));
  line_added(line, head.wartosc, now);
  s.flush();
  return true;
}

void SupplierOrders::choose_line(uint32_t copy_recno) {
  if (const std::optional<CopyRow> r = take_copy_row(line, copy_recno))
    line.priorytet = r->priorytet;
}

void SupplierOrders::remove_line() {
  store::Session& s = *cx_.session;
  const std::optional<CopyRow> r = current_copy_row(cx_, kCopy);
  if (!r) return;
  // Only a stored line of the row's index and quantity goes; another line
  // of the goods is never taken in its place.
  const uint32_t rec = find_order_line(cx_, kLines, ne_, dt_, godz_, r->indeks, r->ilosc, -1);
  if (!rec) {
    // No stored line matches, so the copy is out of step with ZMP_D. It is loaded again and
    // nothing is deleted.
    load_lines();
    return;
  }
  s.delete_record(kCopy);
  drop_stored_line(cx_, kLines, rec, true);
  s.flush();
  // There is no refresh here, so the value is counted from the rows left in the copy.
  head.wartosc = copy_value(cx_, kCopy);
}

void SupplierOrders::del_key() {
  store::Session& s = *cx_.session;
  if (!rec_ || !s.go(rec_, kHead) || txt(s, kHead, "blok") != "N") return;
  const std::optional<CopyRow> r = current_copy_row(cx_, kCopy);
  if (!r) return;
  if (!line_delete_confirmed(head.numer, r->indeks)) return;
  // The row leaves the copy even if no stored line matches it; the refresh at the end rebuilds the
  // copy from ZMP_D in either case.
  s.delete_record(kCopy);
  if (const uint32_t rec = find_order_line(cx_, kLines, ne_, dt_, godz_, r->indeks, r->ilosc, -1))
    drop_stored_line(cx_, kLines, rec, false);
  s.flush();
  s.go(rec_, kHead);
  refresh();
}

// --- bulk lines

void SupplierOrders::load_buffer() {
  store::Session& s = *cx_.session;
  const int rows = static_cast<int>(var_num(cx_, "lp_buf"));
  const vars::Array* buf = cx_.vars->array("tb_buf");
  if (rows <= 0 || !buf) {
    tell(cx_, "Bufor jest pusty...", kRefusedTitle, 4);
    return;
  }
  if (!ask(cx_, "Bufor zawiera " + std::to_string(rows) + " pozycji, wczytać je?", "Na pewno?"))
    return;
  if (!order_for_lines(true)) return;
  s.go(rec_, kHead);
  const Date termin = val(s, kHead, "termin").date();
  const DateTime now = cx_.clock().now();
  double sum = 0;
  // Both limits are needed: lp_buf is a separate variable and could exceed the rows tb_buf really
  // has. Rows count from 1, with index, quantity and price in columns 1 to 3, and a missing cell
  // reads as 0.
  for (int i = 1; i <= rows && i <= static_cast<int>(buf->rows()); ++i) {
    auto at = [&](size_t c) {
      const Value* v = buf->at(static_cast<size_t>(i), c);
      return v ? v->number() : 0.0;
    };
    const double ind = at(1), qty = at(2), price = at(3);
    const GoodsText g = goods_text(cx_, ind);
    double base = 0;
    {
      trade::AreaGuard guard(cx_);
      // The base price comes from the warehouse record MG, not from the buffer, and stays 0 when
      // the goods are not there.
      if (trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind)) base = num(s, "MG", "cenas");
    }
    sum += qty * price;
    const LineTarget o = shown_target(head.kontrahent, termin);
    const NewLine nl{ind, qty, price, base, 0, g.nazwa, g.kod_prod};
    const Fields own = {
        {"vat", Value(g.vat, 0)}, {"waluta_s", Value("PLN")}, {"waluta_r", Value("PLN")}};
    append_line(joined(stored_line(o, nl, now), own,
                       Fields{{"priorytet", Value("")}, {"komentarz", Value("")}}),
                joined(copy_line(o, nl), own));
  }
  // The sum is rounded once, at the end: 3 x 1.333 and 2 x 0.50 add up to 4.999 and are stored as
  // 5.00.
  write_header({{"wartosc_nz", Value(trade::r2(sum), 2)}});
  s.flush();
  head.wartosc = trade::r2(sum);
}

void SupplierOrders::import_files() {
  if (var_text(cx_, "line_adr1").find("KEB") == std::string::npos) {
    tell(cx_, "Opcja dostępna tylko po wciśnięciu prawy klawiszem...", kRefusedTitle, 4);
    return;
  }
  create_import_cursors(cx_, false, true);
  if (!order_for_lines(true)) return;
  take_import(file_dialog(head.kontrahent));
}

void SupplierOrders::take_import(bool had_lines) {
  store::Session& s = *cx_.session;
  if (!rec_ || !trade::is_open(s, "IMPT")) return;
  s.go(rec_, kHead);
  // These locals follow the header being filled, which changes from group to group, while rec_
  // stays on the order shown so that the pointer can return to it.
  double ne = ne_;
  Date dt = dt_, termin = val(s, kHead, "termin").date();
  std::string godz = godz_;
  uint32_t cur = rec_;
  DateTime stamp = cx_.clock().now();
  bool has_lines = had_lines;
  // Groups of consecutive rows of one supplier.
  std::vector<std::pair<double, std::vector<uint32_t>>> groups;
  for (s.go_top("IMPT"); !s.eof("IMPT"); s.skip(1, "IMPT")) {
    const double k = num(s, "IMPT", "kontrahent");
    // Only neighbouring rows are joined: suppliers 5, 5, 7, 5 make three groups, and the last 5
    // gets a header of its own.
    if (groups.empty() || groups.back().first != k) groups.push_back({k, {}});
    groups.back().second.push_back(s.recno("IMPT"));
  }
  for (auto& [ktr, recs] : groups) {
    s.go(recs.front(), "IMPT");
    Date od, due;
    // The comment of the group's first row speaks for the whole group. If it holds no dates, head
    // keeps the order number and dates it had.
    const bool dated = partner_dates(txt(s, "IMPT", "komentarz"), od, due);
    if (dated) {
      head.zam_ktr = text::left(text::rtrim(txt(s, "IMPT", "komentarz")), 30);
      head.data = od;
      head.termin = due;
    }
    // An order without lines is reused for the first group and takes over its supplier and dates.
    // set_supplier() also updates head.kontrahent, so the test for a new header below is then
    // false.
    if (!has_lines) {
      Fields f;
      if (ktr != head.kontrahent) {
        f.emplace_back("kontrahent", Value(ktr, 0));
        set_supplier(ktr);
      }
      if (dated) {
        f.emplace_back("zam_ktr", Value(head.zam_ktr));
        f.emplace_back("data", Value(head.data));
        f.emplace_back("termin", Value(head.termin));
        dt = head.data;
        termin = head.termin;
      }
      if (!f.empty()) {
        write_header(f);
        // The date is part of the key that ties lines to their header, so dt_ must follow the date
        // just written or later searches would miss these lines.
        dt_ = dt;
      }
      has_lines = true;
    }
    if (ktr != head.kontrahent) {
      set_supplier(ktr);
      cur = append_header(ktr, head.data, head.zam_ktr, head.termin);
      if (!cur) return;
      s.go(cur, kHead);
      // The key is read back from the stored header, so that the lines carry exactly the number,
      // date and time it was saved with.
      ne = num(s, kHead, "num_ewid");
      dt = val(s, kHead, "data").date();
      godz = txt(s, kHead, "godzina");
      termin = val(s, kHead, "termin").date();
      stamp = cx_.clock().now();
    }
    double sum = 0;
    for (uint32_t r : recs) {
      s.go(r, "IMPT");
      const ImportedLine l = imported_line(s);
      const double ind = l.indeks, qty = l.ilosc, cr = l.cenar, cs = l.cenas;
      const Fields common = joined(l.contract, Fields{{"typ_zam", Value(l.typ_zam)},
                                                      {"komentarz", Value(l.komentarz)},
                                                      {"priorytet", Value(l.priorytet)},
                                                      {"vat", Value(l.vat, 0)},
                                                      {"waluta_s", Value(l.waluta_s)},
                                                      {"waluta_r", Value(l.waluta_r)}});
      // Name, producer code and the filling of a blank name come from CN; the VAT rate stored is
      // the imported one.
      const GoodsText g = goods_text(cx_, ind);
      const LineTarget o{ne, dt, godz, head.kontrahent, termin};
      const NewLine nl{ind, qty, cr, cs, 0, g.nazwa, g.kod_prod};
      append_line(joined(stored_line(o, nl, stamp), common), joined(copy_line(o, nl), common));
      sum += qty * cr;
    }
    {
      trade::AreaGuard guard(cx_);
      s.go(cur, kHead);
      // The total goes to cur, the header of this group, which need not be the order shown.
      s.replace(kHead, {{"wartosc_nz", Value(trade::r2(sum), 2)}});
    }
  }
  s.flush();
  s.go(rec_, kHead);
}

void SupplierOrders::automatic() {
  store::Session& s = *cx_.session;
  if (head.kontrahent == 0) {
    tell(cx_, "Musisz wskazać dostawcę...", "Nic z tego....", 3);
    // Records which field is lacking, besides the message.
    missing_ = Missing::partner;
    return;
  }
  if (!rec_) {
    tell(cx_, "Wskaż zamówienie, do którego mam dodać zamówienie automatyczne...", kRefusedTitle,
         3);
    return;
  }
  s.go(rec_, kHead);
  const bool esc = trade::var_flag(cx_, "esc_przerwij");
  // The flag is switched off only while zam_aut runs and then gets its former value back, so keep
  // the two calls paired.
  trade::set_var(cx_, "esc_przerwij", Value(false));
  shell::lib::run_or_tell(cx_, "zam_aut",
                          {Value(head.kontrahent, 0), Value(static_cast<double>(rec_), 0)});
  trade::set_var(cx_, "esc_przerwij", Value(esc));
  // zam_aut works on the stored order and may leave the pointer elsewhere, so the order is found
  // again and reloaded.
  s.go(rec_, kHead);
  refresh();
}

void SupplierOrders::export_order() {
  store::Session& s = *cx_.session;
  if (!rec_) return;
  s.go(rec_, kHead);
  if (!export_accepted(cx_, "eksportować ponownie?")) return;
  shell::lib::run_or_tell(cx_, "zam_eksp", {Value(head.kontrahent, 0), Value(head.priorytet)});
  // A filled time_exp makes export_accepted() ask before the next export and before lock_toggle()
  // unlocks the order; user_exp is the name shown in that question.
  write_header({{"user_exp", Value(var_text(cx_, "has_user"))},
                {"time_exp", Value(cx_.clock().now())},
                {"prac_exp", Value(var_num(cx_, "has_prac"), 0)}});
  s.flush();
}

void SupplierOrders::documents() {
  open_documents(cx_, "D", head.kontrahent, head.opis_ktr, "cent_dtyp", "cent_dpth",
                 "Najpierw wskaż dostawcę...");
}

}  // namespace qel::orders
