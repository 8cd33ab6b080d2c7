/*
 * Keeps one customer's orders, their lines and the stock reserved for them, and prints an order.
 * fill reads the headers into roba_, select picks a row and show loads that order's lines into
 * robz_ and refreshes its status. Methods that change reservations work under the posting lock and
 * move the item's stan_dp by the opposite amount, so the two stay in step, then call show or clear
 * the choice. The document functions copy the lines into a temporary cursor and render a layout
 * from it for a PDF or a printer.
 */
#include "contractors/customer_orders.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "contractors/consent_form.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/services/state.h"
#include "trade/lookups.h"
#include "trade/numbering.h"
#include "trade/prices.h"
#include "trade/stock_card.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kHeaders = "ZMA_O";
constexpr const char* kLines = "ZMP_O";

// Pads to two digits: 7 gives "07", while 12 stays as it is.
std::string two(double n) {
  std::string t = trade::int_text(n);
  while (t.size() < 2) t.insert(t.begin(), '0');
  return t;
}

// The lines have no single identifier of their order: it is found by number, date and time
// together. The number is set to 6 places, and godz must keep its stored width, so callers pass it
// untrimmed.
std::string order_key(double ewid, Date d, const std::string& godz) {
  return text::str(ewid, 6) + text::dtoc(d) + godz;
}

// Lowers (or raises, for a negative r) the item's stan_dp; the caller holds
// the posting lock.
void move_available(Context& cx, double indeks, double r) {
  // The result is rounded to three decimals: with stan_dp 10, r = 2.5 leaves 7.5 and a later r =
  // -2.5 brings back 10. An item without an MG record, or MG not open, is passed over silently.
  store::Session& s = *cx.session;
  if (r == 0 || !trade::is_open(s, "MG")) return;
  shell::lib::RecordGuard back(s, "MG");
  if (!trade::seek_index(s, "MG", indeks)) return;
  s.replace("MG", {{"stan_dp", Value(trade::r3(trade::num(s, "MG", "stan_dp") - r), 3)}});
}

// Walks the lines of one order (tag 4); fn stands on each line.
template <class F>
void each_line(store::Session& s, double ewid, Date d, const std::string& godz, F fn) {
  store::WorkArea* wa = shell::lib::open_area(s, kLines);
  if (!wa) return;
  shell::lib::OrderGuard order(s, *wa, 4);
  if (!order.ok() || !shell::lib::seek_in(s, *wa, Value(order_key(ewid, d, godz)), 4)) return;
  // The seek only finds the first line; the loop stops at the first record of another order. Since
  // skip goes on from the current record, fn must leave kLines where it stands and must not change
  // the number, date or time.
  while (!s.eof(kLines) && trade::num(s, kLines, "num_ewid") == ewid &&
         trade::val(s, kLines, "data").date() == d &&
         text::rtrim(trade::txt(s, kLines, "godzina")) == text::rtrim(godz)) {
    fn();
    s.skip(1, kLines);
  }
}

// A line entered while the search log is on, for an item the main supplier
// price list knows, is logged with the stock it met.
void search_log(Context& cx, double indeks, double stan_dp, double ilosc) {
  store::Session& s = *cx.session;
  // Logging is optional, so each missing condition just ends it; the order line is already stored
  // by then.
  if (!trade::var_flag(cx, "test_grad") || !trade::is_open(s, "SG") ||
      !trade::is_open(s, "CEN_ZEW"))
    return;
  const std::string kod = text::rtrim(trade::rej_tow(cx, indeks, "KP"));
  {
    shell::lib::RecordGuard back(s, "CEN_ZEW");
    // The price list is searched with the code trimmed and in upper case, but the log keeps the
    // code as the item has it, without trailing blanks.
    if (!trade::seek_in(s, "CEN_ZEW", 1, Value(text::upper(text::alltrim(kod))))) return;
  }
  shell::lib::RecordGuard back(s, "SG");
  if (!s.append_blank("SG")) return;
  // stan_dp is the value from before the line's own reservation: 5 wanted with 5 available is
  // "OK", 6 is "NO".
  s.replace("SG", {{"kod_prod", Value(kod)},
                   {"magazyn", Value(trade::var_num(cx, "mag_akt", 1), 0)},
                   {"typ_zap", Value("ZO")},
                   {"user", Value(trade::var_text(cx, "has_user"))},
                   {"time_rej", Value(cx.clock().now())},
                   {"stan", Value(stan_dp, 3)},
                   {"ilosc", Value(ilosc, 3)},
                   {"status", Value(ilosc <= stan_dp ? "OK" : "NO")}});
  s.unlock("SG");
  s.flush();
  // The sound file needs a sound output the program lacks: the display's beep.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace

// The first letter of the status decides; an empty status reads as "niezrealizowane". Status 2
// with blok N gives only "  otwarte", leading blanks included.
std::string order_status_text(const OrderHeader& h) {
  const char first = h.status.empty() ? ' ' : h.status[0];
  std::string t = first == '2' ? "" : first == '1' ? "ok" : "niezrealizowane";
  if (h.blok == "N") t += "  otwarte";
  return t;
}

// May be negative when stan_dp is; stored_reservation is the one that stops at zero.
double proposed_reservation(double ilosc, double stan, double stan_dp) {
  return std::min({ilosc, stan, stan_dp});
}

// Cuts the wish to what the line and the stock allow: rez 10, ilosc 5, stan 8, stan_dp 3 gives 3,
// and a stan_dp of -2 gives 0.
double stored_reservation(double rez, double ilosc, double stan, double stan_dp) {
  return std::max(std::min({rez, ilosc, stan, stan_dp}), 0.0);
}

bool stock_of(Context& cx, double indeks, double& stan, double& stan_dp) {
  store::Session& s = *cx.session;
  // Zeroed before any check, so a caller that ignores the result, as top_up does, sees no stock
  // for an unknown item and reserves nothing.
  stan = stan_dp = 0;
  if (indeks == 0 || !trade::is_open(s, "MG")) return false;
  shell::lib::RecordGuard back(s, "MG");
  if (!trade::seek_index(s, "MG", indeks)) return false;
  stan = trade::num(s, "MG", "stan");
  stan_dp = trade::num(s, "MG", "stan_dp");
  return true;
}

int CustomerOrders::warehouse() const {
  return static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
}

// Reads the customer's headers of all warehouses; select later tells which of them can be worked
// on. The old choice is dropped first, since row_ would point into the emptied list.
void CustomerOrders::fill(double k) {
  store::Session& s = *cx_.session;
  customer_ = k;
  trade::set_var(cx_, "glob_ktr", Value(k, 0));
  roba_.clear();
  robz_.clear();
  row_ = -1;
  selected_ = found_ = false;
  if (store::WorkArea* wa = shell::lib::open_area(s, kHeaders)) {
    shell::lib::RecordGuard back(s, kHeaders);
    shell::lib::OrderGuard order(s, *wa, 2);
    if (order.ok() && shell::lib::seek_in(s, *wa, Value(text::str(k, 6)), 2)) {
      auto t = [&](const char* f) { return text::rtrim(trade::txt(s, kHeaders, f)); };
      auto d = [&](const char* f) { return trade::val(s, kHeaders, f).date(); };
      while (!s.eof(kHeaders) && trade::num(s, kHeaders, "kontrahent") == k) {
        OrderHeader h;
        h.magazyn = trade::num(s, kHeaders, "magazyn");
        h.zamowienie = trade::num(s, kHeaders, "zamowienie");
        h.rok = trade::num(s, kHeaders, "rok");
        h.kontrahent = k;
        h.num_ewid = trade::num(s, kHeaders, "num_ewid");
        h.opis = t("opis");
        h.zam_ktr = t("zam_ktr");
        // Kept untrimmed, unlike the texts around it, because the search keys for the header and
        // the lines are built from it.
        h.godzina = trade::txt(s, kHeaders, "godzina");
        h.status = t("status");
        h.priorytet = t("priorytet");
        h.blok = t("blok");
        h.data = d("data");
        h.termin = d("termin");
        h.data_rez = d("data_rez");
        roba_.push_back(std::move(h));
        s.skip(1, kHeaders);
      }
    }
  }
  // Newest date first, within a date the higher year and number first.
  std::stable_sort(roba_.begin(), roba_.end(), [](const OrderHeader& a, const OrderHeader& b) {
    // Swapping a and b turns the ascending comparison into a descending one. Equal headers keep
    // the order in which they were read.
    return std::tie(b.data, b.rok, b.zamowienie) < std::tie(a.data, a.rok, a.zamowienie);
  });
  select(roba_.empty() ? -1 : 0);
}

// A row outside the list becomes -1. An order of another warehouse keeps its row_ but is not
// selected_, so show leaves its lines empty; toggle_lock still works on it, as it asks only for
// row_.
void CustomerOrders::select(int row) {
  row_ = row >= 0 && row < static_cast<int>(roba_.size()) ? row : -1;
  selected_ = row_ >= 0 && roba_[static_cast<size_t>(row_)].magazyn == warehouse();
  show();
}

// Points into roba_, so the pointer must not be kept across fill or delete_order.
const OrderHeader* CustomerOrders::selected() const {
  return selected_ ? &roba_[static_cast<size_t>(row_)] : nullptr;
}

bool CustomerOrders::editable() const {
  return selected_ && found_ && roba_[static_cast<size_t>(row_)].blok == "N";
}

// On success kHeaders stands on the record found, and callers lock, change or delete it there. The
// key starts with the warehouse in 2 places, followed by the order's own key.
bool CustomerOrders::find_header(const OrderHeader& h) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = shell::lib::open_area(s, kHeaders);
  if (!wa) return false;
  const std::string key = text::str(h.magazyn, 2) + order_key(h.num_ewid, h.data, h.godzina);
  return shell::lib::seek_in(s, *wa, Value(key), 4);
}

// Showing an order can also write: the first status letter is worked out from the lines and stored
// if it differs. It is 0 while a line is short of its quantity or still holds a reservation, else
// 2. A line with ilosc 5 and realizacja 5 but rezerwacja 1 still gives 0; an order without lines
// gives 2.
void CustomerOrders::show() {
  store::Session& s = *cx_.session;
  robz_.clear();
  found_ = false;
  if (!selected_) return;
  OrderHeader& h = roba_[static_cast<size_t>(row_)];
  bool outstanding = false;
  each_line(s, h.num_ewid, h.data, h.godzina, [&] {
    OrderLine l;
    l.indeks = trade::num(s, kLines, "indeks");
    l.ilosc = trade::num(s, kLines, "ilosc");
    l.rezerwacja = trade::num(s, kLines, "rezerwacja");
    l.realizacja = trade::num(s, kLines, "realizacja");
    l.cenar = trade::num(s, kLines, "cenar");
    l.rekord = s.recno(kLines);
    if (l.realizacja < l.ilosc || l.rezerwacja != 0) outstanding = true;
    robz_.push_back(l);
  });
  const char first = outstanding ? '0' : '2';
  h.status = h.status.empty() ? std::string(1, first) : first + h.status.substr(1);
  if (find_header(h)) {
    found_ = true;
    const std::string stored = trade::txt(s, kHeaders, "status");
    if (stored.empty() || stored[0] != first) {
      // Only the first letter is replaced, the rest of the stored status stays. If the lock is not
      // obtained the header remains as it was, and the next show compares again.
      trade::RecordLock lock(s, kHeaders);
      if (lock.held())
        s.replace(kHeaders, {{"status", Value(first + (stored.empty() ? "" : stored.substr(1)))}});
    }
  }
}

NewHeader CustomerOrders::new_header_defaults() const {
  NewHeader h;
  const Date today = cx_.clock().today();
  h.termin = today.plus_days(7);
  h.data_rez = today.plus_days(7);
  return h;
}

bool CustomerOrders::add_header(const NewHeader& h) {
  // Checked before a number is drawn, so a refused priority does not use one up.
  const std::string pr = text::rtrim(h.priorytet);
  if (pr != "S" && pr != "P" && pr != "E") return false;
  const double number = trade::get_fnum(cx_, 0, "ZO");
  if (number < 0) return false;
  // Taken once, so that date, time and year come from the same moment even around midnight.
  const DateTime now = cx_.clock().now();
  const int mg = warehouse();
  const std::string hm = two(now.hour()) + ":" + two(now.minute());
  // rok holds the year less 2000, so 2031 is stored as 31, and opis is the warehouse behind an
  // underscore, such as "_07". blok N makes the new order open for lines.
  const trade::Fields f{{"kontrahent", Value(customer_, 0)},
                        {"data", Value(now.date())},
                        {"godzina", Value(hm)},
                        {"termin", Value(h.termin)},
                        {"data_rez", Value(h.data_rez)},
                        {"zam_ktr", Value(h.zam_ktr)},
                        {"priorytet", Value(pr)},
                        {"zamowienie", Value(number, 0)},
                        {"rok", Value(static_cast<double>(now.date().year() - 2000), 0)},
                        {"opis", Value("_" + two(mg))},
                        {"magazyn", Value(static_cast<double>(mg), 0)},
                        {"rodzaj", Value("O")},
                        {"status", Value("0")},
                        {"blok", Value("N")}};
  if (trade::open_entry(cx_, kHeaders, f) == 0) return false;
  cx_.session->flush();
  fill(customer_);
  return true;
}

// Returns the quantity really reserved, which may be 0, or -1 when no line was added. With rez 5,
// ilosc 4, stan 10 and stan_dp 3 the line gets 3 and stan_dp falls to 0. An item without a stock
// record is still ordered, with no reservation.
double CustomerOrders::add_line(double indeks, double ilosc, double rez) {
  if (!editable() || indeks <= 0 || ilosc <= 0) return -1;
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kLines)) return -1;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  double r = 0;
  {
    // Held from reading the stock to lowering it, so two postings under this lock cannot both
    // reserve the same pieces.
    trade::PostingLock lock(cx_);
    if (!lock.held()) return -1;
    double stan = 0, stan_dp = 0;  // as the page shows them before the line
    const bool card = stock_of(cx_, indeks, stan, stan_dp);
    r = card ? stored_reservation(rez, ilosc, stan, stan_dp) : 0;
    if (!s.append_blank(kLines)) return -1;
    s.replace(kLines, {{"num_ewid", Value(h.num_ewid, 0)},
                       {"data", Value(h.data)},
                       {"godzina", Value(h.godzina)},
                       {"rodzaj", Value("ZO")},
                       {"kontrahent", Value(customer_, 0)},
                       {"indeks", Value(indeks, 0)},
                       {"ilosc", Value(ilosc, 3)},
                       {"rezerwacja", Value(r, 3)}});
    s.unlock(kLines);
    move_available(cx_, indeks, r);
    s.flush();
    search_log(cx_, indeks, stan_dp, ilosc);
  }
  show();
  return r;
}

bool CustomerOrders::delete_line(uint32_t rekord) {
  store::Session& s = *cx_.session;
  if (!editable() || rekord == 0 || !trade::is_open(s, kLines)) return false;
  // Only a line of the order now shown may be deleted; other record numbers are refused.
  const auto it = std::find_if(robz_.begin(), robz_.end(),
                               [&](const OrderLine& l) { return l.rekord == rekord; });
  if (it == robz_.end()) return false;
  {
    trade::PostingLock lock(cx_);
    if (!lock.held()) return false;
    shell::lib::RecordGuard back(s, kLines);
    // robz_ may be older than the file, so the record is checked again and its reservation read
    // from the file, not from the list.
    if (!s.go(rekord, kLines) || s.deleted(kLines)) return false;
    trade::RecordLock rl(s, kLines);
    if (!rl.held()) return false;
    const double rez = trade::num(s, kLines, "rezerwacja");
    if (rez > 0) move_available(cx_, trade::num(s, kLines, "indeks"), -rez);
    s.delete_record(kLines);
    s.flush();
  }
  show();
  return true;
}

// Needs a selected order but, unlike delete_line, not an open one. It gives each line's
// reservation back to stan_dp, and a missing header does not stop the lines from being deleted.
bool CustomerOrders::delete_order() {
  if (!selected_) return false;
  store::Session& s = *cx_.session;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  {
    trade::PostingLock lock(cx_);
    if (!lock.held()) return false;
    std::vector<uint32_t> recs;
    // The record numbers are collected first, so the deletions do not disturb the walk along the
    // index.
    each_line(s, h.num_ewid, h.data, h.godzina, [&] { recs.push_back(s.recno(kLines)); });
    // Both this lock and the header's are obtained before the first deletion, so a refusal leaves
    // the order whole.
    trade::FileLock lines(s, kLines);
    if (!lines.held()) return false;
    if (find_header(h)) {
      trade::RecordLock rl(s, kHeaders);
      if (!rl.held()) return false;
      s.delete_record(kHeaders);
    }
    for (uint32_t rec : recs) {
      if (!s.go(rec, kLines)) continue;
      const double rez = trade::num(s, kLines, "rezerwacja");
      if (rez > 0) move_available(cx_, trade::num(s, kLines, "indeks"), -rez);
      s.delete_record(kLines);
    }
    s.flush();
  }
  // The row must go while row_ still points at it. Nothing is selected afterwards; the caller has
  // to choose again.
  roba_.erase(roba_.begin() + row_);
  row_ = -1;
  selected_ = found_ = false;
  robz_.clear();
  return true;
}

// Switches blok between N, open for editing, and empty. The flag is not part of the header's key,
// so find_header still finds the record after h has changed. The final select loads the lines
// again.
bool CustomerOrders::toggle_lock() {
  if (row_ < 0) return false;
  store::Session& s = *cx_.session;
  OrderHeader& h = roba_[static_cast<size_t>(row_)];
  h.blok = h.blok == "N" ? "" : "N";
  if (find_header(h)) {
    trade::RecordLock rl(s, kHeaders);
    if (rl.held())
      s.replace(kHeaders, {{"blok", Value(h.blok)},
                           {"user_upd", Value(trade::var_text(cx_, "has_user"))},
                           {"time_upd", Value(cx_.clock().now())}});
  }
  select(row_);
  return true;
}

// Gives -1 without a selected order, 1 when at least one line got more, else 0, also when the
// posting lock is not obtained.
int CustomerOrders::top_up() {
  if (!selected_) return -1;
  store::Session& s = *cx_.session;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  bool more = false;
  {
    trade::PostingLock lock(cx_);
    if (!lock.held()) return 0;
    each_line(s, h.num_ewid, h.data, h.godzina, [&] {
      // What is still to be delivered and not yet reserved: ilosc 10, realizacja 4, rezerwacja 2
      // leave u = 4. With stan 8 and stan_dp 3 the line gets r = 3 more and its reservation
      // becomes 5.
      const double u = std::max(
          std::max(trade::num(s, kLines, "ilosc") - trade::num(s, kLines, "realizacja"), 0.0) -
              trade::num(s, kLines, "rezerwacja"),
          0.0);
      if (u <= 0) return;
      const double ind = trade::num(s, kLines, "indeks");
      double stan = 0, stan_dp = 0;
      // Read again for each line, because an earlier line with the same item may just have lowered
      // stan_dp.
      stock_of(cx_, ind, stan, stan_dp);
      const double r = std::max(std::min({u, stan, stan_dp}), 0.0);
      if (r <= 0) return;
      // Locked before stan_dp is touched, so stock is not taken for a reservation that cannot be
      // written.
      trade::RecordLock rl(s, kLines);
      if (!rl.held()) return;
      move_available(cx_, ind, r);
      s.replace(kLines,
                {{"rezerwacja", Value(trade::r3(trade::num(s, kLines, "rezerwacja") + r), 3)}});
      more = true;
    });
    s.flush();
  }
  show();
  return more ? 1 : 0;
}

namespace {

constexpr const char* kPrintLines = "ZAM_DRK";

store::FieldDef fd(const char* name, char type, int len, int dec = 0) {
  return store::FieldDef{.name = name, .type = type, .len = len, .dec = dec};
}

}  // namespace

// Gives nothing when the layout cannot be read or the cursor cannot be created. The lines come
// from the caller, not from the file, and prices and VAT are completed from the goods tables.
std::optional<report::Document> order_document(Context& cx, const OrderHeader& h,
                                               const std::vector<OrderLine>& lines) {
  store::Session& s = *cx.session;
  auto layout = report::read_layout(contractors_layouts(cx) / "zam_o.xml", cx.errors());
  if (!layout) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::current_path();
  store::AreaGuard keep(s);
  shell::lib::RecordGuard goods(s, "CN");
  shell::lib::RecordGuard customer(s, "ODB");
  // A cursor still open under this alias is closed first, so that the name is free.
  if (const int a = s.area_of(kPrintLines)) s.close(a);
  s.select(0);
  if (!s.create_cursor(kPrintLines,
                       {fd("INDEKS", 'N', 8), fd("NAZWA", 'C', 60), fd("KOD_PROD", 'C', 30),
                        fd("ILOSC", 'N', 14, 3), fd("CENAR", 'N', 17, 4), fd("CENAS", 'N', 17, 4),
                        fd("WARTOSC", 'N', 15, 2)}))
    return std::nullopt;
  double net = 0, gross = 0;
  for (const OrderLine& l : lines) {
    const bool goods = trade::seek_index(s, "CN", l.indeks);
    const double vat = goods ? trade::num(s, "CN", "vat") : 0;
    double price = l.cenar;
    // A line without its own price takes the item's price of kind "D".
    if (price <= 0) price = std::atof(text::alltrim(trade::test_cena(cx, l.indeks, "D")).c_str());
    const double value = trade::r2(l.ilosc * price);
    net += value;
    // VAT is rounded line by line: 3 pieces at 9.99 make 29.97, 23 percent of it is 6.89 and gross
    // grows by 36.86. An item not found, or with a rate of 0 or less, adds its net value only.
    gross += vat > 0 ? value + trade::r2(value * vat / 100) : value;
    s.append_blank(kPrintLines);
    s.replace(kPrintLines, {{"indeks", Value(l.indeks, 0)},
                            {"nazwa", Value(trade::rej_tow(cx, l.indeks, "N"))},
                            {"kod_prod", Value(trade::rej_tow(cx, l.indeks, "KP"))},
                            {"ilosc", Value(l.ilosc, 3)},
                            {"cenar", Value(price, 4)},
                            {"cenas", Value(price, 4)},
                            {"wartosc", Value(value, 2)}});
  }
  net = trade::r2(net);
  gross = trade::r2(gross);
  const std::pair<const char*, Value> vars[] = {
      {"zz_numer", Value(h.zamowienie, 0)}, {"zz_rok", Value(h.rok, 0)},
      {"zz_data", Value(h.data)},           {"zz_opis", Value(h.opis)},
      {"zz_netto", Value(net, 2)},          {"zz_vat", Value(trade::r2(gross - net), 2)},
      {"zz_brutto", Value(gross, 2)},       {"zz_id", Value(h.num_ewid, 0)}};
  for (const auto& [n, v] : vars) cx.vars->set(n, v);
  // Set to empty so that no remarks left from elsewhere get into the document.
  for (int i = 1; i <= 6; ++i) cx.vars->set("zz_uwag" + std::to_string(i), Value(std::string()));
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB"))
    shell::lib::seek_in(s, *odb, Value(text::str(h.kontrahent, 6)), 1);
  // Appending left the cursor on its last row. It must stay open until render has read it, so it
  // is closed only afterwards.
  s.go_top(kPrintLines);
  report::AliasReportData rows(cx, {}, kPrintLines);
  auto doc = report::render(*layout, rows);
  s.close(s.area_of(kPrintLines));
  std::error_code ec;
  // The form with an error code is used, so a folder that cannot be restored does not throw away
  // the finished document.
  std::filesystem::current_path(folder, ec);
  return doc;
}

bool order_pdf(Context& cx, const OrderHeader& h, const std::vector<OrderLine>& lines,
               const std::filesystem::path& file) {
  auto doc = order_document(cx, h, lines);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

// The printer is asked for before the document is built, so a cancelled choice does no work. False
// stands for a cancelled choice as well as for a failure.
bool order_print(Context& cx, const OrderHeader& h, const std::vector<OrderLine>& lines) {
  if (!cx.dialogs) return false;
  shell::services::State& st = shell::services::state(cx);
  ui::PrinterRequest r;
  r.title = "Wybierz drukarkę";
  r.names = device::queue_names(*st.printers);
  r.current = device::default_queue(*st.printers).value_or("");
  const auto chosen = cx.dialogs->choose_printer(r);
  if (!chosen) return false;
  auto doc = order_document(cx, h, lines);
  return doc && report::print_to(*doc, *chosen, *st.printers, cx.errors());
}

}  // namespace qel::contractors
