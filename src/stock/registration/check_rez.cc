/*
 * Shares the goods of a delivery among waiting customer and service order lines, lets the user
 * correct the shares, then books them as reservations. open() builds four work cursors and runs
 * propose(), which sums DOK by item and hands each item's quantity to customer_lines and
 * service_lines; both end in add_proposal. The DK row of an item carries the running totals that
 * edit() must keep in step with the DZ and DS rows. save() checks the shares, and build_list
 * writes the reservations only if that check passed, but makes the list RZ_TMP either way for
 * print_list. Service lines can be cut and MG stock released already while proposing, before the
 * user saves anything.
 */
#include "stock/registration/check_rez.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "data/files.h"
#include "data/open/siblings.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/services/printer_choice.h"
#include "shell/services/state.h"
#include "stock/registration/printing.h"
#include "stock/window/desk.h"
#include "trade/documents/prices.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

using trade::num;
using trade::txt;

// Cuts spaces at both ends, not tabs or line ends; a string of spaces only gives an empty one.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// Polish letters have where char is signed.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Year, month and day joined with dots, the form order_header needs in its key as well as the one
// shown in descriptions. A value that is no date, or an empty date, gives an empty string.
std::string ymd(const Value& v) {
  if (!v.is_date() || v.date().empty()) return "";
  const Date d = v.date();
  return text::str(d.year(), 4) + "." + two(d.month()) + "." + two(d.day());
}

// Joins the filled ones of nazwa_1 to nazwa_4 with single spaces: "ABC", "", "Hurt", "" gives "ABC
// Hurt". Empty when ODB is not open or has no such customer. It moves the ODB record pointer.
std::string names_of(store::Session& s, double kod) {
  if (!trade::is_open(s, "ODB") || !trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6)))) return "";
  std::string out;
  for (int i = 1; i <= 4; ++i) {
    const std::string n = trim(txt(s, "ODB", "nazwa_" + std::to_string(i)));
    if (n.empty()) continue;
    if (!out.empty()) out += " ";
    out += n;
  }
  return out;
}

// The order header of a customer-order line (ZMA_O by tag 4).
bool order_header(Context& cx, store::Session& s) {
  if (!trade::is_open(s, "ZMA_O")) return false;
  // The key is warehouse (2 wide), num_ewid (6 wide), date and time, all but the warehouse taken
  // from the current ZMP_O record. So ZMP_O must stand on the wanted line before the call, and the
  // widths must match those of tag 4.
  const std::string key = text::str(trade::var_num(cx, "mag_akt", 1), 2) +
                          text::str(num(s, "ZMP_O", "num_ewid"), 6) +
                          ymd(trade::val(s, "ZMP_O", "data")) + txt(s, "ZMP_O", "godzina");
  return trade::seek_in(s, "ZMA_O", 4, Value(key));
}

// Changes the available stock of the current MG record, so the caller must seek the item first.
// The record is re-read under the lock, so that delta is added to the present quantity and not to
// one read earlier. Without the lock nothing is written.
void move_available(store::Session& s, double delta) {
  trade::RecordLock lock(s, "MG");
  if (!lock.held()) return;
  s.refresh_record("MG");
  s.replace("MG", {{"stan_dp", Value(trade::r3(num(s, "MG", "stan_dp") + delta), 3)}});
}

constexpr const char* kItems = "DOK_T";
constexpr const char* kDelivery = "DK";
constexpr const char* kCustomer = "DZ";
constexpr const char* kService = "DS";

// The layout shared by DZ and DS. INDEKS is the delivered item; INDEKS_Z is the item ordered,
// filled only when the delivery would replace it. DOPISZ is the quantity to reserve now, DOP_OLD
// the part of it already counted in the DK totals, and REKORD the record number of the line in
// ZMP_O or REZ, by which build_list finds it again.
store::Structure proposal_fields(bool customer) {
  store::Structure f = {
      {"INDEKS", 'N', 8, 0},      {"KOD_PROD", 'C', 20, 0}, {"INDEKS_Z", 'N', 9, 0},
      {"KOD_PROD_Z", 'C', 20, 0}, {"ILOSC", 'N', 12, 3},    {"REZERWACJA", 'N', 12, 3},
      {"DOPISZ", 'N', 12, 3},     {"DOP_OLD", 'N', 12, 3},  {"OPIS", 'C', 250, 0},
      {"REKORD", 'N', 7, 0},      {"UWAGI", 'C', 50, 0},    {"REALIZACJA", 'N', 12, 3},
      {"GOTOWE", 'N', 12, 3},     {"KONTR_KAT", 'C', 7, 0}, {"KONTR_NR", 'N', 6, 0},
      {"KONTR_DT", 'D', 8, 0}};
  if (customer) f.push_back({"STATUS", 'C', 1, 0});
  return f;
}

// A work cursor made afresh (one of the same name closed first); the
// selected area stays.
void fresh_cursor(store::Session& s, const char* alias, const store::Structure& f) {
  store::AreaGuard guard(s);
  if (const int a = s.area_of(alias)) s.close(a);
  s.select(0);
  s.create_cursor(alias, f);
}

double q3(double v) {
  return trade::r3(v);
}

}  // namespace

// ops_pz is only kept here; save() and print_list pass it on through the variables rz_tmp_opis and
// opis_pz.
CheckRez::CheckRez(Context& cx, std::string ops_pz) : cx_(cx), ops_pz_(std::move(ops_pz)) {}

// The order matters: vud_ok_ must be set before propose(), because service_lines gives up without
// it, and the cursors must exist before rows are added to them.
void CheckRez::open() {
  const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  caption_ = "Magazyn nr: " + std::to_string(mag) + "  -  Rezerwacja dostawy";
  const std::string pth = trim(trade::var_text(cx_, "ser_pth"));
  std::string folder = pth;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const bool there = !pth.empty() && data::data_file_exists(cx_, folder + "VUD.DBC");
  const bool opened = data::open_vud(cx_, pth);
  // Both are required: a non-empty ser_pth whose folder holds VUD.DBC, and a successful open_vud.
  // Otherwise only customer orders are proposed for.
  vud_ok_ = there && opened;
  make_cursors();
  propose();
}

// A waiting line's proposal before it is allocated and stored.
struct CheckRez::Proposal {
  double indeks = 0;
  std::string kod_prod;
  double indeks_z = 0;
  std::string kod_prod_z;
  double ilosc = 0, rezerwacja = 0, realizacja = 0, gotowe = 0;
  std::string opis, status, kontr_kat;
  double kontr_nr = 0;
  // Begins as an empty date, so the field gets a date value even when the order line holds none.
  Value kontr_dt = Value(Date());
  uint32_t rekord = 0;
};

void CheckRez::make_cursors() {
  store::Session& s = *cx_.session;
  fresh_cursor(s, kItems,
               {{"INDEKS", 'N', 8, 0},
                {"KOD_PROD", 'C', 20, 0},
                {"NAZWA", 'C', 50, 0},
                {"ILOSC", 'N', 12, 3},
                {"CERTYFIKAT", 'C', 100, 0}});
  // One row for each delivered item. ZAM and SER add up what is given to customer and service
  // lines, POZOSTAJE is ILOSC less both, BRAKUJE is what the waiting lines wanted beyond the
  // delivery, and ZMK is "T" when other items name this one as their substitute.
  fresh_cursor(s, kDelivery,
               {{"INDEKS", 'N', 8, 0},
                {"NAZWA", 'C', 50, 0},
                {"KOD_PROD", 'C', 20, 0},
                {"ILOSC", 'N', 12, 3},
                {"ZAM", 'N', 12, 3},
                {"SER", 'N', 12, 3},
                {"ZMK", 'C', 1, 0},
                {"POZOSTAJE", 'N', 12, 3},
                {"BRAKUJE", 'N', 12, 3},
                {"NR_ZAM", 'C', 20, 0}});
  fresh_cursor(s, kCustomer, proposal_fields(true));
  fresh_cursor(s, kService, proposal_fields(false));
}

// An alias that is not open is passed over, so the call also works when only some of the cursors
// exist.
void CheckRez::close_cursors() {
  store::Session& s = *cx_.session;
  for (const char* a : {kCustomer, kService, kDelivery, kItems})
    if (const int n = s.area_of(a)) s.close(n);
}

// Allocation of one line wanting `wanted`: the row goes into its cursor with
// dopisz = dop_old, and dopisz is added to the DK row's total.
void CheckRez::add_proposal(const char* alias, const Proposal& p, double wanted, double& rest,
                            double& shortage, uint32_t dk_rec, const char* total) {
  store::Session& s = *cx_.session;
  double dopisz = 0;
  // rest and shortage are carried from line to line, so earlier lines are served first. With rest
  // 5, a line wanting 3 gets 3 and leaves 2; the next, wanting 4, gets 2, adds 2 to shortage and
  // leaves 0. A line wanting 0 still gets its row, with dopisz 0, and can be edited later.
  if (rest >= wanted) {
    dopisz = wanted;
    rest -= wanted;
  } else {
    shortage += wanted - rest;
    if (rest > 0) {
      dopisz = rest;
      rest = 0;
    }
  }
  trade::Fields f = {{"indeks", Value(p.indeks, 0)},
                     {"kod_prod", Value(p.kod_prod)},
                     {"indeks_z", Value(p.indeks_z, 0)},
                     {"kod_prod_z", Value(p.kod_prod_z)},
                     {"ilosc", Value(p.ilosc, 3)},
                     {"rezerwacja", Value(p.rezerwacja, 3)},
                     {"dopisz", Value(dopisz, 3)},
                     {"dop_old", Value(dopisz, 3)},
                     {"opis", Value(p.opis)},
                     {"rekord", Value(static_cast<double>(p.rekord), 0)},
                     {"realizacja", Value(p.realizacja, 3)},
                     {"gotowe", Value(p.gotowe, 3)},
                     {"kontr_kat", Value(p.kontr_kat)},
                     {"kontr_nr", Value(p.kontr_nr, 0)},
                     {"kontr_dt", p.kontr_dt}};
  if (std::string(alias) == kCustomer) f.emplace_back("status", Value(p.status));
  if (!s.append_blank(alias) || !s.replace(alias, f)) return;
  // total names the DK field to raise, "zam" or "ser". The row is reached by record number, as the
  // caller may have left DK elsewhere.
  if (s.go(dk_rec, kDelivery))
    s.replace(kDelivery, {{total, Value(q3(num(s, kDelivery, total) + dopisz), 3)}});
}

// Proposes for the open ZMP_O lines of one item. With own true the item is the delivered one; with
// own false it is an item the delivery can replace, and the ordered item goes to indeks_z and
// kod_prod_z. rest and shortage belong to the DK row and are updated for the calls that follow.
void CheckRez::customer_lines(uint32_t dk_rec, double item, const std::string& item_code, bool own,
                              double& rest, double& shortage) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "ZMP_O") || !trade::seek_index(s, "ZMP_O", item)) return;
  // The record numbers are gathered first, so that moving ZMP_O while a line is worked on cannot
  // upset the walk through the index.
  std::vector<uint32_t> recs;
  while (!s.eof("ZMP_O") && num(s, "ZMP_O", "indeks") == item) {
    recs.push_back(s.recno("ZMP_O"));
    s.skip(1, "ZMP_O");
  }
  s.go(dk_rec, kDelivery);
  const double dk_indeks = num(s, kDelivery, "indeks");
  const std::string dk_code = txt(s, kDelivery, "kod_prod");
  for (uint32_t rec : recs) {
    s.go(rec, "ZMP_O");
    const double il = num(s, "ZMP_O", "ilosc"), real = num(s, "ZMP_O", "realizacja");
    if (il <= real || il == 0) continue;
    std::string priority;
    // Only lines for the delivered item itself are tested for typ_zam "O", on the line and then on
    // its header, and only they get a priority. Lines reached through a substitute go in with an
    // empty status.
    if (own) {
      if (txt(s, "ZMP_O", "typ_zam") == "O") continue;
      const bool header = order_header(cx_, s);
      s.go(rec, "ZMP_O");
      if (header && txt(s, "ZMA_O", "typ_zam") == "O") continue;
      if (header) priority = txt(s, "ZMA_O", "priorytet");
    }
    Proposal p;
    p.indeks = dk_indeks;
    p.kod_prod = dk_code;
    if (!own) {
      p.indeks_z = item;
      p.kod_prod_z = item_code;
    }
    p.ilosc = il;
    p.rezerwacja = num(s, "ZMP_O", "rezerwacja");
    p.realizacja = real;
    p.rekord = rec;
    p.kontr_kat = txt(s, "ZMP_O", "kontr_kat");
    p.kontr_nr = num(s, "ZMP_O", "kontr_nr");
    const Value kd = trade::val(s, "ZMP_O", "kontr_dt");
    if (kd.is_date()) p.kontr_dt = kd;
    p.status = priority;
    p.opis = "zam.z dn." + ymd(trade::val(s, "ZMP_O", "data"));
    const double customer = num(s, "ZMP_O", "kontrahent");
    if (trade::is_open(s, "ODB")) p.opis += " - " + names_of(s, customer);
    // What is still uncovered: ordered 10, issued 4, reserved 2 leaves 4. Each part is held at
    // zero or above, so a negative issue or reservation cannot raise the need.
    const double wanted =
        std::max(std::max(il, 0.0) - std::max(real, 0.0) - std::max(p.rezerwacja, 0.0), 0.0);
    add_proposal(kCustomer, p, wanted, rest, shortage, dk_rec, "zam");
  }
}

// The counterpart of customer_lines for REZ, where quantities under gotowe count as served along
// with realizacja. Only lines of the current warehouse whose ZLC order has status "N" get a
// proposal.
void CheckRez::service_lines(uint32_t dk_rec, double item, const std::string& item_code, bool own,
                             double& rest, double& shortage) {
  store::Session& s = *cx_.session;
  if (!vud_ok_ || !trade::is_open(s, "REZ")) return;
  store::WorkArea* rez = s.area("REZ");
  s.set_order(*rez, 2);
  if (!s.seek(*rez, Value(text::str(item, 8)))) return;
  std::vector<uint32_t> recs;
  while (!s.eof("REZ") && num(s, "REZ", "indeks") == item) {
    recs.push_back(s.recno("REZ"));
    s.skip(1, "REZ");
  }
  s.go(dk_rec, kDelivery);
  const double dk_indeks = num(s, kDelivery, "indeks");
  const std::string dk_code = txt(s, kDelivery, "kod_prod");
  const double mag = trade::var_num(cx_, "mag_akt", 1);
  for (uint32_t rec : recs) {
    s.go(rec, "REZ");
    // A line of another warehouse holds that warehouse's stock.
    if (num(s, "REZ", "magazyn") != mag) continue;
    const double il = num(s, "REZ", "ilosc"), got = num(s, "REZ", "gotowe"),
                 real = num(s, "REZ", "realizacja");
    if (il <= got + real || il == 0) continue;
    double rz = num(s, "REZ", "rezerwacja");
    // A reservation may not exceed what the line still needs. With ilosc 10, gotowe 3, realizacja
    // 2 and rezerwacja 7, the need is 5, so the reservation drops to 5 and 2 goes back to
    // available stock. This is written at once, and before the ZLC test below, so it also reaches
    // lines that get no proposal. It runs only for the item's own pass.
    if (own && rz > il - (got + real)) {
      const double cut = std::max(il - (got + real), 0.0);
      {
        trade::RecordLock lock(s, "REZ");
        if (lock.held()) s.replace("REZ", {{"rezerwacja", Value(cut, 3)}});
      }
      // The excess held available stock: it is free again.
      if (trade::seek_index(s, "MG", item)) move_available(s, rz - cut);
      s.go(rec, "REZ");
      rz = cut;
    }
    const double order = num(s, "REZ", "zlecenie"), pos = num(s, "REZ", "pozycja");
    // The ZLC key is order number and position, 6 wide each. The same position, alone, finds the
    // vehicle in MAIN further down; without a match the description simply lacks it.
    if (!trade::is_open(s, "ZLC") ||
        !trade::seek_in(s, "ZLC", 4, Value(text::str(order, 6) + text::str(pos, 6))) ||
        txt(s, "ZLC", "status") != "N")
      continue;
    Proposal p;
    p.indeks = dk_indeks;
    p.kod_prod = dk_code;
    if (!own) {
      p.indeks_z = item;
      p.kod_prod_z = item_code;
    }
    p.ilosc = il;
    p.rezerwacja = rz;
    p.realizacja = real;
    p.gotowe = got;
    p.rekord = rec;
    std::string vehicle;
    if (trade::is_open(s, "MAIN") && trade::seek_in(s, "MAIN", 7, Value(text::str(pos, 6))))
      vehicle = trim(trim(txt(s, "MAIN", "nr_rej_pl")) + " " + trim(txt(s, "MAIN", "model")) + " " +
                     trim(txt(s, "MAIN", "wersja")));
    p.opis = "zlec.nr: " + trim(text::str(order, 6)) + "-" + trim(txt(s, "ZLC", "serwis")) + "-" +
             trim(txt(s, "ZLC", "typ_zlec")) + " z dn." + ymd(trade::val(s, "ZLC", "data")) +
             " - " + vehicle;
    if (trade::is_open(s, "ODB")) p.opis += "  -  " + names_of(s, num(s, "ZLC", "nabywca"));
    // As for customer lines, with gotowe taken off too. rz is the reservation after any cut, so in
    // the example of 10, 3, 2 and 5 nothing more is wanted.
    const double wanted = std::max(
        std::max(il, 0.0) - std::max(got, 0.0) - std::max(real, 0.0) - std::max(rz, 0.0), 0.0);
    add_proposal(kService, p, wanted, rest, shortage, dk_rec, "ser");
  }
}

// Builds the whole proposal from DOK. AreaGuard covers the selected area only, so the records of
// the tables read here are left wherever the last search put them.
void CheckRez::propose() {
  ui::Notice wait;
  if (cx_.dialogs)
    wait = cx_.dialogs->notice(
        "C Z E K A J . . . trwa analiza oczekujących zamówień indywidualnych i serwisowych...");
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  // DOK_T: the delivered items, service lines left out.
  struct Item {
    std::string nazwa, kod_prod, refs;
    double ilosc = 0;
  };
  // Several DOK lines of one item become one entry: quantities are summed and the certyfikat texts
  // joined, while name and code come from the first line. The map sorts by item number, which
  // gives DK its order.
  std::map<double, Item> items;
  if (store::WorkArea* dok = s.area("DOK"))
    s.scan(*dok, [&] {
      if (txt(s, "DOK", "status") == "U") return true;
      const double ind = num(s, "DOK", "indeks");
      auto [it, fresh] = items.try_emplace(ind);
      if (fresh) {
        it->second.nazwa = txt(s, "DOK", "nazwa");
        it->second.kod_prod = txt(s, "DOK", "kod_prod");
      }
      it->second.ilosc += num(s, "DOK", "ilosc");
      it->second.refs += " " + trim(txt(s, "DOK", "certyfikat"));
      return true;
    });
  for (const auto& [ind, it] : items) {
    s.append_blank(kItems);
    s.replace(kItems, {{"indeks", Value(ind, 0)},
                       {"kod_prod", Value(it.kod_prod)},
                       {"nazwa", Value(it.nazwa)},
                       {"ilosc", Value(q3(it.ilosc), 3)},
                       {"certyfikat", Value(it.refs)}});
    // DK, in index order.
    s.append_blank(kDelivery);
    s.replace(kDelivery, {{"indeks", Value(ind, 0)},
                          {"nazwa", Value(it.nazwa)},
                          {"kod_prod", Value(it.kod_prod)},
                          {"ilosc", Value(q3(it.ilosc), 3)},
                          {"nr_zam", Value(it.refs.substr(0, 20))}});
  }
  if (store::WorkArea* t = s.area(kItems)) s.index_on(*t, "indeks", "indeks");
  double all_short = 0;
  const uint32_t rows = s.reccount(kDelivery);
  // DK is walked by record number, 1 to rows, because the calls inside move its pointer; the
  // cursor is new and has no deleted rows, so the numbers run without gaps.
  for (uint32_t rec = 1; rec <= rows; ++rec) {
    s.go(rec, kDelivery);
    const double ind = num(s, kDelivery, "indeks"), delivered = num(s, kDelivery, "ilosc");
    const std::string kod = txt(s, kDelivery, "kod_prod"), code = trim(kod);
    // The items that name the delivered code in zamiennik, whose orders this delivery could
    // therefore fill. The search uses order 5 with the code in capitals, and the loop compares the
    // same way, so upper and lower case do not matter; the guard puts the former order back. A
    // delivered item without a code has none.
    std::vector<std::pair<double, std::string>> substituted;
    if (!code.empty() && trade::is_open(s, "CN")) {
      store::WorkArea* cn = s.area("CN");
      shell::lib::OrderGuard order(s, *cn, 5);
      if (order.ok() && s.seek(*cn, Value(upper(code))))
        while (!s.eof("CN") && upper(trim(txt(s, "CN", "zamiennik"))) == upper(code)) {
          substituted.push_back({num(s, "CN", "indeks"), txt(s, "CN", "kod_prod")});
          s.skip(1, "CN");
        }
    }
    s.go(rec, kDelivery);
    s.replace(kDelivery, {{"zmk", Value(substituted.empty() ? "N" : "T")}});
    // The order of calls sets who is served first: customer lines for the item itself, its service
    // lines, then each replaced item in turn, again customers before service. If 10 are delivered
    // and lines want 6 and 7, they get 6 and 4; brakuje becomes 3 and pozostaje 0.
    double rest = delivered, shortage = 0;
    customer_lines(rec, ind, kod, true, rest, shortage);
    service_lines(rec, ind, kod, true, rest, shortage);
    for (const auto& [sub, sub_code] : substituted) {
      customer_lines(rec, sub, sub_code, false, rest, shortage);
      service_lines(rec, sub, sub_code, false, rest, shortage);
    }
    s.go(rec, kDelivery);
    const double given = num(s, kDelivery, "zam") + num(s, kDelivery, "ser");
    s.replace(kDelivery, {{"brakuje", Value(q3(shortage), 3)},
                          {"pozostaje", Value(q3(delivered - given), 3)}});
    all_short += shortage;
  }
  // Any shortage makes the proposal controversial. The sum is rounded first, so that tiny
  // remainders of floating-point arithmetic do not count as one.
  controversial_ = q3(all_short) != 0;
  info_ = controversial_ ? "Przed zarejestrowaniem oceń poprawność rezerwacji kontrowersyjnych"
                         : "Nie było żadnych, kontrowersyjnych rezerwacji - można rejestrować";
  s.go_top(kDelivery);
  filtr(s.eof(kDelivery) ? 0 : num(s, kDelivery, "indeks"));
  wait.close();
}

// Limits DZ and DS to the rows of one delivered item. An empty DK calls it with 0, which leaves
// both lists without rows, as neither has any then.
void CheckRez::filtr(double indeks) {
  store::Session& s = *cx_.session;
  shown_ = indeks;
  for (const char* a : {kCustomer, kService}) {
    store::WorkArea* wa = s.area(a);
    if (!wa) continue;
    const std::string alias = a;
    s.set_filter(
        *wa, [&s, alias, indeks] { return num(s, alias, "indeks") == indeks; },
        "indeks = " + trim(text::str(indeks, 8)));
    s.go_top(a);
  }
}

// Puts a new quantity on the current DZ or DS row and carries the change into the DK totals. A bad
// value is stored all the same and only marked in uwagi; save() is what refuses it.
void CheckRez::edit(bool service, double value) {
  store::Session& s = *cx_.session;
  const char* a = service ? kService : kCustomer;
  if (!s.area(a) || s.eof(a)) return;
  // Measured from dop_old, the amount already in the DK totals, so repeated edits add only the
  // difference. Going from 3 to 5 and then to 4 gives 2 and then -1: zam or ser rises by 1 in all
  // and pozostaje falls by 1.
  const double delta = q3(value - num(s, a, "dop_old"));
  const double rez = num(s, a, "rezerwacja"), il = num(s, a, "ilosc");
  trade::Fields f = {{"dopisz", Value(value, 3)},
                     {"uwagi", Value(value < 0 || rez + value > il ? "błąd" : "")}};
  if (delta != 0) {
    f.emplace_back("dop_old", Value(q3(num(s, a, "dop_old") + delta), 3));
    // The DK row of the shown item (the current one, unless a filter hides it).
    const double ind = num(s, a, "indeks");
    if (store::WorkArea* dk = s.area(kDelivery)) {
      // 0 means that the row has not been found. The scan stops at the first match, and the guard
      // brings DK back to the record the user is on.
      uint32_t row =
          !s.eof(kDelivery) && num(s, kDelivery, "indeks") == ind ? s.recno(kDelivery) : 0;
      if (row == 0) {
        shell::lib::RecordGuard back(s, kDelivery);
        s.scan(*dk, [&] {
          if (num(s, kDelivery, "indeks") != ind) return true;
          row = s.recno(kDelivery);
          return false;
        });
      }
      if (row != 0) {
        shell::lib::RecordGuard back(s, kDelivery);
        s.go(row, kDelivery);
        const char* total = service ? "ser" : "zam";
        s.replace(kDelivery, {{total, Value(q3(num(s, kDelivery, total) + delta), 3)},
                              {"pozostaje", Value(q3(num(s, kDelivery, "pozostaje") - delta), 3)}});
      }
    }
  }
  s.replace(a, f);
}

// Switches between all DK rows and those with a shortage or with more given out than delivered,
// and returns the new state. DK goes to its first visible row, while DZ and DS keep their filter
// until filtr is called.
bool CheckRez::toggle_controversial() {
  store::Session& s = *cx_.session;
  only_controversial_ = !only_controversial_;
  if (store::WorkArea* dk = s.area(kDelivery)) {
    if (only_controversial_)
      s.set_filter(
          *dk,
          [&s] { return num(s, kDelivery, "brakuje") != 0 || num(s, kDelivery, "pozostaje") < 0; },
          "brakuje <> 0 OR pozostaje < 0");
    else
      s.set_filter(*dk, nullptr, "");
    s.go_top(kDelivery);
  }
  return only_controversial_;
}

// Checks the proposals, then builds and prints the list whatever the result; the return value
// tells whether the reservations were to be booked. Only the first fault found is reported.
bool CheckRez::save() {
  store::Session& s = *cx_.session;
  std::string fault;
  const std::string head =
      "Znalazłem niekonsekwentne propozycje na liście propozycji nowych rezerwacji";
  for (const auto& [alias, what] :
       {std::pair{kCustomer, " do zamówień indywidualnych ... Indeks: "},
        {kService, " do zamówień serwisu ... Indeks: "}}) {
    store::WorkArea* wa = s.area(alias);
    if (!wa) continue;
    // The filter must go before the check, or rows of items not on display would escape it. It is
    // cleared on both cursors even after a fault, because build_list reads all their rows.
    s.set_filter(*wa, nullptr, "");
    if (!fault.empty()) continue;
    s.scan(*wa, [&] {
      const double d = num(s, alias, "dopisz");
      // A quantity may not be negative nor take the reservation above the order: with ilosc 10 and
      // rezerwacja 4, 6 passes and 7 does not.
      if (d >= 0 && d + num(s, alias, "rezerwacja") <= num(s, alias, "ilosc")) return true;
      fault = head + what + trim(text::str(num(s, alias, "indeks"), 8));
      return false;
    });
  }
  if (store::WorkArea* dk = s.area(kDelivery); dk && fault.empty()) {
    shell::lib::RecordGuard back(s, kDelivery);
    // The filter of toggle_controversial may still be on here. It does not hide a fault, since it
    // lets through every row with pozostaje below zero.
    s.scan(*dk, [&] {
      if (num(s, kDelivery, "pozostaje") >= 0) return true;
      fault = head + "... Indeks: " + trim(text::str(num(s, kDelivery, "indeks"), 8));
      return false;
    });
  }
  const bool ok = fault.empty();
  if (!ok && cx_.dialogs) cx_.dialogs->tell(fault, "Nie mogę tego zarejestrować", 4);
  build_list(ok);
  print_list(ok);
  trade::set_var(cx_, "rz_tmp_opis", Value(ops_pz_));
  return ok;
}

// Makes RZ_TMP anew: first the reserved lines, then the delivered codes that got no reservation.
// With ok false neither stock nor order lines are changed, and the list shows what the proposals
// came to.
void CheckRez::build_list(bool ok) {
  store::Session& s = *cx_.session;
  s.close(s.area_of("RZ_TMP"));
  const int back = s.current();
  s.select(0);
  store::Structure f = {{"INDEKS", 'N', 8, 0}, {"KOD_PROD", 'C', 20, 0}, {"FLAGA", 'C', 1, 0},
                        {"NAZWA", 'C', 50, 0}, {"ILOSC", 'N', 10, 2},    {"OPIS", 'C', 200, 0},
                        {"LOKAL", 'C', 20, 0}};
  s.create_cursor("RZ_TMP", f);
  const double mag = trade::var_num(cx_, "mag_akt", 1);
  auto list_row = [&](double ind, const std::string& kod, double q, const std::string& opis) {
    const bool cn = trade::seek_index(s, "CN", ind);
    const bool mg = trade::seek_index(s, "MG", ind);
    const std::string uzup = cn ? txt(s, "CN", "uzup") : std::string();
    s.append_blank("RZ_TMP");
    // flaga is the second character of uzup, empty when uzup is shorter. An item missing from CN
    // or MG is still listed, with the fields from there left empty.
    s.replace("RZ_TMP", {{"indeks", Value(ind, 0)},
                         {"kod_prod", Value(kod)},
                         {"flaga", Value(uzup.size() > 1 ? uzup.substr(1, 1) : std::string())},
                         {"nazwa", Value(cn ? txt(s, "CN", "nazwa") : std::string())},
                         {"ilosc", Value(q, 2)},
                         {"opis", Value(opis)},
                         {"lokal", Value(mg ? txt(s, "MG", "lokal") : std::string())}});
  };
  struct Row {
    double indeks, indeks_z, dopisz;
    std::string kod_prod, kod_prod_z;
    uint32_t rekord;
  };
  // Copies the rows out before any booking, so that reserve works from fixed values while it moves
  // through the tables.
  auto rows_of = [&](const char* alias) {
    std::vector<Row> out;
    if (store::WorkArea* wa = s.area(alias))
      s.scan(*wa, [&] {
        out.push_back({num(s, alias, "indeks"), num(s, alias, "indeks_z"), num(s, alias, "dopisz"),
                       txt(s, alias, "kod_prod"), txt(s, alias, "kod_prod_z"),
                       static_cast<uint32_t>(num(s, alias, "rekord"))});
        return true;
      });
    return out;
  };
  auto reserve = [&](const Row& p, bool service) {
    if (p.dopisz <= 0) return;
    const char* line_alias = service ? "REZ" : "ZMP_O";
    if (!trade::is_open(s, line_alias)) return;
    const bool cn = trade::seek_index(s, "CN", p.indeks);
    trade::test_cena(cx_, p.indeks, "D");
    const double cenas = trade::var_num(cx_, "glob_cenas"),
                 cenar = trade::var_num(cx_, "glob_cenar");
    if (!trade::seek_index(s, "MG", p.indeks)) return;
    // Available stock is the upper limit: dopisz 5 with stan_dp 3 reserves and lists 3. When
    // booking, each reservation lowers stan_dp, so later rows for the same item see only what is
    // left.
    const double q = std::min(p.dopisz, num(s, "MG", "stan_dp"));
    if (q <= 0) return;
    const double cost = num(s, "MG", "cenaz");
    std::string opis = service ? "zlecenie" : "";
    if (ok) {
      move_available(s, -q);
      s.go(p.rekord, line_alias);
      // The order line is read again to decide. If it is still for the replaced item, it is split:
      // an order for 5 of item 200, served with 3 of item 100, keeps 2 of item 200 and gains a new
      // line for 3 of item 100, all reserved. Otherwise its reservation simply grows by q.
      const bool substituted =
          num(s, line_alias, "indeks") != p.indeks && num(s, line_alias, "indeks") == p.indeks_z;
      {
        trade::RecordLock lock(s, line_alias);
        if (lock.held()) {
          s.refresh_record(line_alias);
          if (substituted)
            s.replace(line_alias, {{"ilosc", Value(num(s, line_alias, "ilosc") - q, 3)}});
          else
            s.replace(line_alias, {{"rezerwacja", Value(num(s, line_alias, "rezerwacja") + q, 3)}});
        }
      }
      if (service) opis = "zlecenie: " + trim(text::str(num(s, "REZ", "zlecenie"), 6));
      const double order_rec = p.rekord;
      if (substituted) {
        trade::Fields nf;
        if (service) {
          const DateTime now = cx_.clock().now();
          const std::string hm =
              text::str(now.hour(), 2) + ":" + two(now.minute()) + ":" + two(now.second());
          nf = {{"zlecenie", trade::val(s, "REZ", "zlecenie")},
                {"pozycja", trade::val(s, "REZ", "pozycja")},
                {"indeks", Value(p.indeks, 0)},
                {"kod_prod", Value(cn ? txt(s, "CN", "kod_prod") : p.kod_prod)},
                {"nazwa", Value(cn ? txt(s, "CN", "nazwa") : std::string())},
                {"producent", Value(cn ? txt(s, "CN", "producent") : std::string())},
                {"vat", Value(cn ? num(s, "CN", "vat") : 0.0, 0)},
                {"jedn_miary", Value(cn ? txt(s, "CN", "jedn_miary") : std::string())},
                {"uzup", Value(cn ? txt(s, "CN", "uzup") : std::string())},
                {"ilosc", Value(q, 3)},
                {"cenaz", Value(cost, 4)},
                {"cenar", Value(cenar, 4)},
                {"cenas", Value(cenas, 4)},
                {"data_rej", Value(now.date())},
                {"godz_rej", Value(hm)},
                {"data_upd", Value(now.date())},
                {"godz_upd", Value(hm)},
                {"firma", Value(trade::var_num(cx_, "ser_firm"), 0)},
                {"system", Value(trade::var_num(cx_, "ser_sys"), 0)},
                {"magazyn", Value(mag, 0)},
                {"rezerwacja", Value(q, 3)}};
        } else {
          nf = {{"rodzaj", Value("ZO")},
                {"data", trade::val(s, "ZMP_O", "data")},
                {"godzina", trade::val(s, "ZMP_O", "godzina")},
                {"num_ewid", trade::val(s, "ZMP_O", "num_ewid")},
                {"kontrahent", trade::val(s, "ZMP_O", "kontrahent")},
                {"indeks", Value(p.indeks, 0)},
                {"komentarz", Value("zamienność: " + trim(p.kod_prod_z))},
                {"ilosc", Value(q, 3)},
                {"cenas", Value(cenas, 4)},
                {"cenar", Value(cenar, 4)},
                {"rezerwacja", Value(q, 3)}};
        }
        s.append_blank(line_alias);
        s.replace(line_alias, nf);
        // Appending moved the pointer to the new line; go back to the order line, from which
        // order_header takes its key.
        s.go(static_cast<uint32_t>(order_rec), line_alias);
      }
      if (!service && order_header(cx_, s))
        opis = "zam." + trim(text::str(num(s, "ZMA_O", "zamowienie"), 6)) + "/" +
               two(static_cast<int>(num(s, "ZMA_O", "rok"))) + "/" + trim(txt(s, "ZMA_O", "opis")) +
               "  " + trim(txt(s, "ZMA_O", "zam_ktr")) + "  (" +
               trim(text::str(num(s, "ZMA_O", "kontrahent"), 6)) + ")";
    }
    list_row(p.indeks, cn ? txt(s, "CN", "kod_prod") : p.kod_prod, q, opis);
  };
  // Customers are booked before service, so they have first call on the available stock, as in the
  // proposal.
  for (const Row& p : rows_of(kCustomer)) reserve(p, false);
  for (const Row& p : rows_of(kService)) reserve(p, true);
  // Goods of the delivery left without reservation, each item once with its lines' sum.
  std::vector<std::string> listed;
  if (store::WorkArea* rz = s.area("RZ_TMP"))
    s.scan(*rz, [&] {
      listed.push_back(trim(txt(s, "RZ_TMP", "kod_prod")));
      return true;
    });
  std::map<std::string, std::pair<double, double>> unreserved;  // code -> index, quantity
  // Keeps the codes as they first appear in DOK, since the map would sort them.
  std::vector<std::string> order;
  if (store::WorkArea* dok = s.area("DOK"))
    s.scan(*dok, [&] {
      const std::string code = trim(txt(s, "DOK", "kod_prod"));
      // A code already on the list is skipped, even if just part of its delivered quantity was
      // reserved.
      if (std::find(listed.begin(), listed.end(), code) != listed.end()) return true;
      auto [it, fresh] = unreserved.try_emplace(code, num(s, "DOK", "indeks"), 0.0);
      it->second.second += num(s, "DOK", "ilosc");
      if (fresh) order.push_back(code);
      return true;
    });
  for (const std::string& code : order)
    list_row(unreserved[code].first, code, unreserved[code].second, "");
  if (store::WorkArea* rz = s.area("RZ_TMP")) s.index_on(*rz, "rz1", "kod_prod");
  s.select(back);
}

// Prints RZ_TMP through the layout rez_dr.xml, or does nothing when the list is missing or empty.
// With pdf_file set the result goes to that file and no printer is asked for.
void CheckRez::print_list(bool ok) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "RZ_TMP") || s.reccount("RZ_TMP") == 0) return;
  const std::string p = trade::var_text(cx_, "std_param");
  // The 50th character of std_param set to '1' makes printing depend on the user's answer;
  // otherwise it goes on unasked. The length is tested first, so a shorter string is never read
  // past its end.
  if (p.size() >= 50 && p[49] == '1' && cx_.dialogs &&
      !cx_.dialogs->ask_yes_no("Czy wydrukować listę rezerwacji?",
                               "I tak będzie wydrukowana na PZ"))
    return;
  trade::set_var(cx_, "opis_pz", Value(ops_pz_));
  trade::set_var(cx_, "error_info", Value(ok ? " " : "niezarejestrowano z powodu błędów"));
  auto layout = report::read_layout(stock_layouts(cx_) / "rez_dr.xml", cx_.errors());
  if (!layout) return;
  // The working folder is remembered before rendering and put back after it, even when no document
  // results. The error_code form keeps a failure to return there from throwing.
  const std::filesystem::path folder = std::filesystem::current_path();
  s.go_top("RZ_TMP");
  report::AliasReportData data(cx_, {}, "RZ_TMP");
  auto doc = report::render(*layout, data);
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  s.go_top("RZ_TMP");
  if (!doc) return;
  if (!pdf_file.empty()) {
    printed = report::write_pdf(*doc, pdf_file, cx_.errors());
    return;
  }
  auto& st = shell::services::state(cx_);
  if (!cx_.dialogs || !st.printers) return;
  if (auto chosen = cx_.dialogs->choose_printer(shell::services::printer_request(cx_)))
    printed = report::print_to(*doc, *chosen, *st.printers, cx_.errors());
}

}  // namespace qel::stock
