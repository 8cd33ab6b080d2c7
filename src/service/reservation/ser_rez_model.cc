/*
 * Keeps the state of the service reservation window: the chosen order, a work copy of its lines
 * and the line panel. Control runs down one chain: build_list places ZLC on an order, order_chosen
 * reads it, load_lines copies its REZ lines into RAKT, and line_chosen fills the panel. Saving,
 * deleting and topping up write to REZ and then run the chain again through reload. The panel is
 * in mode S for showing, N for a new line or K for a correction. Table cursors and the variables
 * glob_vud, mag_akt and glob_cen are shared state, so methods return ZLC to order_rec_ before
 * reading it.
 */
#include "service/reservation/ser_rez_model.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QApplication>

#include "contractors/card/vehicles.h"
#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "data/warehouses/mag_name_window.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "sales/station/search_log.h"
#include "service/tables/car_service_tables.h"
#include "service/tables/work_cursor.h"
#include "shell/lib/lookups.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/loader.h"
#include "trade/documents/library.h"
#include "trade/documents/prices.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;

// RAKT is emptied and refilled at each load; its rekord column leads from a copied line back to
// the REZ record.
constexpr const char* kLines = "RAKT";

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

std::string two(double n) {
  return data::strzero(n, 2);
}

// Warehouse 7, for example, counts only if the data folder has MAG_07 with QEL_07.DBC in it.
bool warehouse_exists(Context& cx, int n) {
  if (n < 1 || n > 99) return false;
  const std::string nn = two(n);
  const auto dir = shell::settings::file_in(cx.data_dir(), "MAG_" + nn);
  return !dir.empty() && !shell::settings::file_in(dir, "QEL_" + nn + ".DBC").empty() &&
         std::filesystem::exists(shell::settings::file_in(dir, "QEL_" + nn + ".DBC"));
}

// A blank setting allows every warehouse; otherwise the two-digit number must occur in it, so 5 is
// looked for as "05".
bool user_warehouse(Context& cx, int n) {
  const std::string mine = trade::var_text(cx, "has_magazyn");
  return trim(mine).empty() || mine.find(two(n)) != std::string::npos;
}

std::string date_text(const Value& v) {
  const Date d = v.is_date() ? v.date() : Date();
  return d.empty() ? std::string("---") : text::dtoc(d);
}

}  // namespace

std::string order_type_text(const std::string& typ) {
  if (typ == "P") return "płatne";
  if (typ == "S") return "szybki serwis";
  if (typ == "G" || typ == "C") return "gwarancyjne (" + typ + ")";
  if (typ == "B") return "wewnętrzne";
  return "";
}

// The type's text comes first and the remarks follow it: type "P" with tw "T" gives "płatne
// pr.loj.". An unknown type contributes no text of its own.
std::string order_list_remarks(const std::string& typ, const std::string& tw,
                               const std::string& edycja) {
  std::string t;
  if (typ == "P") t = "płatne";
  if (typ == "S") t = "szybki serwis";
  if (typ == "G" || typ == "C") t = "gwaracyjne typu: " + typ;
  if (typ == "B") t = "wewnętrzne";
  if (tw == "T") t += " pr.loj.";
  if (!trim(edycja).empty()) t += " edycja:" + edycja;
  return t;
}

ServiceReservations::ServiceReservations(Context& cx) : cx_(cx) {}

ServiceReservations::~ServiceReservations() {
  close();
}

// Closes RAKT only when it is open, so a call before the destructor's own does no harm.
void ServiceReservations::close() {
  if (cx_.session)
    if (int a = cx_.session->area_of(kLines)) cx_.session->close(a);
}

// glob_vud carries two things: the service in its last two digits and, by an added 100, the choice
// of all orders. 3 is service 3 alone, and 103 is service 3 with all orders listed.
int ServiceReservations::chosen_service() const {
  return static_cast<int>(trade::var_num(cx_, "glob_vud", 9)) % 100;
}

bool ServiceReservations::all_orders() const {
  return trade::var_num(cx_, "glob_vud", 9) > 100;
}

bool ServiceReservations::open(int warehouse) {
  store::Session& s = *cx_.session;
  // A production window opened since may have taken ZLC and REZ over.
  contractors::car_service_open(cx_);
  // The setting lists service digits: "25" enables 2 and 5 and starts on 2. A blank one, or one
  // starting with "12345678", enables all eight and starts on 9.
  const std::string mine = trade::var_text(cx_, "has_serwis");
  const bool all = trim(mine).empty() || mine.starts_with("12345678");
  int first = 9;
  for (int n = 1; n <= 8; ++n) {
    service_enabled[n - 1] = all || mine.find(char('0' + n)) != std::string::npos;
    if (!all && service_enabled[n - 1] && first == 9) first = n;
  }
  // Choice 9 is open to everybody, whatever the setting says.
  service_enabled[8] = true;
  trade::set_var(cx_, "glob_vud", Value(first));
  warehouses.clear();
  // At most ten warehouses are offered, the lowest numbers first.
  for (int n = 1; n <= 99 && warehouses.size() < 10; ++n)
    if (warehouse_exists(cx_, n) && user_warehouse(cx_, n)) warehouses.push_back(n);
  const SiblingTable* t = car_service_table("REZERW");
  if (!work_cursor(s, kLines, structure_of(*t), kRaktArea)) return false;
  store::WorkArea* wa = s.area(kLines);
  // STR pads to a fixed width, so the text order of the index agrees with the number order and 2
  // comes before 10.
  s.index_on(*wa, "LP", "STR(licz_porz,5)");
  s.index_on(*wa, "INDEKS", "STR(indeks,8)");
  // Zero means that no warehouse is shown yet; with it show_warehouse fails for a missing
  // warehouse instead of keeping an earlier one.
  warehouse_ = 0;
  if (!show_warehouse(warehouse)) return false;
  build_list();
  return true;
}

bool ServiceReservations::choose_service(int n) {
  // A BLOK marker for the service refuses the choice before any state changes.
  if (shell::settings::marker_exists(cx_, "BLOK." + std::to_string(n))) return false;
  // Adds 100 again when all orders are listed, so that changing the service does not change the
  // scope of the list.
  trade::set_var(cx_, "glob_vud", Value(n + (all_orders() ? 100 : 0)));
  order_rec_ = 0;
  build_list();
  return true;
}

void ServiceReservations::toggle() {
  // Remembers the order by its number, because build_list then looks it up in the other list's
  // order; if it is not there, the list starts at the top.
  last_handed_ = order_.zlecenie;
  order_rec_ = 0;
  const double v = trade::var_num(cx_, "glob_vud", 9);
  trade::set_var(cx_, "glob_vud", Value(v > 100 ? v - 100 : v + 100));
  build_list();
}

// Selects the index for the service and scope, then finds a place to stand: the remembered record
// if it is still visible, else the order last handed over, else the top. It ends in order_chosen,
// so the panels follow the position.
void ServiceReservations::build_list() {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area("ZLC");
  if (!wa) return;
  const int n = chosen_service();
  if (all_orders())
    s.set_order(*wa, 2);
  else if (n == 9)
    s.set_order(*wa, 4);
  else
    s.set_order(*wa, "ZSER" + std::to_string(n));
  // Being able to go to the record is not enough: under the new order it may be filtered out,
  // hence the visibility test.
  if (order_rec_ != 0 && s.go(order_rec_, "ZLC") && s.visible(*wa)) {
    // stays where it was
  } else if (last_handed_ != 0) {
    if (!s.seek(*wa, Value(text::str(last_handed_, 6)))) s.go_top("ZLC");
  } else {
    s.go_top("ZLC");
  }
  order_chosen();
}

void ServiceReservations::activated() {
  // The flag skips a single activation and clears itself, so the next one rebuilds as usual.
  if (skip_rebuild_) {
    skip_rebuild_ = false;
    return;
  }
  contractors::car_service_open(cx_);
  // Another window may have changed mag_akt meanwhile; the model then follows it to that
  // warehouse.
  if (trade::var_num(cx_, "mag_akt", 1) != warehouse_)
    show_warehouse(static_cast<int>(trade::var_num(cx_, "mag_akt", 1)));
  build_list();
}

void ServiceReservations::search(const std::string& typed) {
  store::Session& s = *cx_.session;
  std::string t = text::upper(trim(typed));
  // An eight-character entry is cut to six characters, the width of the order key.
  if (text::length(t) == 8) t = text::substr(t, 1, 6);
  store::WorkArea* wa = s.area("ZLC");
  if (!wa) return;
  if (!s.seek(*wa, Value(text::str(text::val(t), 6)))) {
    // A failed search moves one past the last record, so that order_chosen meets the end of the
    // table and shows no order instead of a wrong one.
    s.go_bottom("ZLC");
    s.skip(1, "ZLC");
  }
  // order_chosen sets this only when it finds an order, so after a failed search no old record
  // stays remembered.
  order_rec_ = 0;
  order_chosen();
}

// Rebuilds the order panel from the current ZLC record. At the end of the table, or with an order
// number of 0, the panel stays blank, load_lines leaves RAKT empty and the line panel has no line.
void ServiceReservations::order_chosen() {
  store::Session& s = *cx_.session;
  order_ = OrderPanel{};
  rab_kl_ = 0;
  offer_pending_ = false;
  if (trade::is_open(s, "ZLC") && !s.eof("ZLC") && num(s, "ZLC", "zlecenie") != 0) {
    order_rec_ = s.recno("ZLC");
    OrderPanel& o = order_;
    o.present = true;
    o.zlecenie = num(s, "ZLC", "zlecenie");
    o.pozycja = num(s, "ZLC", "pozycja");
    o.serwis = num(s, "ZLC", "serwis");
    o.nabywca = num(s, "ZLC", "nabywca");
    // Adding, correcting, deleting and topping up lines all refuse an order that is not open.
    o.open = txt(s, "ZLC", "status") == "N";
    o.typ_zlec = trim(txt(s, "ZLC", "typ_zlec"));
    o.typ_text = order_type_text(o.typ_zlec);
    o.data = date_text(trade::val(s, "ZLC", "data"));
    if (const Value d = trade::val(s, "ZLC", "data"); d.is_date()) o.order_date = d.date();
    o.termin = date_text(trade::val(s, "ZLC", "termin"));
    if (num(s, "ZLC", "num_ser") != 0) o.extra = trade::int_text(num(s, "ZLC", "num_ser"));
    if (txt(s, "ZLC", "tw") == "T")
      o.extra += " pr.loj. - " + trade::int_text(num(s, "ZLC", "tw_ile"));
    if (trade::seek_in(s, "MAIN", 7, Value(text::str(o.pozycja, 6)))) {
      o.vehicle = trim(txt(s, "MAIN", "marka")) + " " + trim(txt(s, "MAIN", "model"));
      o.nr_rej = trim(txt(s, "MAIN", "nr_rej_pl"));
      o.vin = trim(txt(s, "MAIN", "nr_nadwoz"));
    }
    o.licznik = trade::int_text(num(s, "ZLC", "licznik")) + " km  " +
                trade::int_text(num(s, "ZLC", "moto_godz")) + " mth";
    // A VIN has 17 characters; any other length marks the number as one to be corrected.
    o.vin_fix = text::length(o.vin) != 17;
    const double kod_sp = num(s, "ZLC", "kod_sp");
    o.category = "[" + data::strzero(kod_sp, 4) + "]";
    if (trade::seek_in(s, "DEKS", 1, Value(text::str(kod_sp, 4))))
      o.category += " - " + trim(txt(s, "DEKS", "opis"));
    rab_kl_ = num(s, "ZLC", "rabat_2");
    if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(o.nabywca, 6)))) {
      o.buyer = trim(txt(s, "ODB", "nazwa_1")) + " " + trim(txt(s, "ODB", "nazwa_2")) + "\n" +
                trim(txt(s, "ODB", "nazwa_3")) + " " + trim(txt(s, "ODB", "nazwa_4")) +
                "\nNIP: " + trim(txt(s, "ODB", "nip"));
      // The customer's discount is the higher of the order's and the buyer's: 5 on the order and 8
      // on the buyer's card give 8.
      rab_kl_ = std::max(rab_kl_, num(s, "ODB", "rabat"));
    }
    s.go(order_rec_, "ZLC");
    o.price_type = price_type(trim(txt(s, "ZLC", "kod_ceny")));
    // Published as a variable too; set_price_type keeps the two equal when the type changes.
    trade::set_var(cx_, "glob_cen", Value(o.price_type));
    const double r1 = num(s, "ZLC", "rabat_2");
    // The key ends in a blank after the buyer's number, so an entry with another character there
    // does not match.
    o.customer_orders = trade::is_open(s, "ZMP_O") &&
                        trade::seek_in(s, "ZMP_O", 2, Value(text::str(o.nabywca, 6) + " "));
    s.go(order_rec_, "ZLC");
    // An order is not offered again while it is the one last taken through take_offer, although
    // this method runs at each reload.
    offer_pending_ = o.customer_orders && offered_ != o.zlecenie;
    // The label shows the room left beyond r1: a customer discount of 10, a user's limit of 15 and
    // r1 of 5 give "max.10.0%".
    o.rabat_label =
        "max." +
        text::alltrim(text::str(std::max(rab_kl_, trade::var_num(cx_, "has_rabat_t")) - r1, 8, 1)) +
        "%";
  }
  load_lines();
  line_chosen();
}

// Empties RAKT first, so that without an order or an open REZ there are no lines left from the
// previous one.
void ServiceReservations::load_lines() {
  store::Session& s = *cx_.session;
  s.zap(kLines);
  if (!order_.present || !trade::is_open(s, "REZ")) return;
  store::WorkArea* rez = s.area("REZ");
  s.set_order(*rez, 1);
  // Both numbers are padded to six characters, matching the fixed-width key of the index set
  // above.
  const std::string key = text::str(order_.pozycja, 6) + text::str(order_.zlecenie, 6);
  // The order's records read whole in one walk with the reads held, each
  // field by its number; the lines are written after it, so that a record
  // deleted on the way does not move the walk.
  store::Table& t = *rez->table;
  // A field that the table lacks has a negative index and reads as 0.
  auto number = [&t](int i) { return i < 0 ? 0.0 : t.get(i).number(); };
  const int at_pozycja = t.field_index("pozycja"), at_zlecenie = t.field_index("zlecenie"),
            at_ilosc = t.field_index("ilosc"), at_rezerwacja = t.field_index("rezerwacja"),
            at_gotowe = t.field_index("gotowe"), at_realizacja = t.field_index("realizacja");
  // Only fields present in both the REZERW structure and REZ are copied; the others keep their
  // blank value in RAKT.
  const store::Structure fields = structure_of(*car_service_table("REZERW"));
  std::vector<std::pair<std::string, int>> columns;
  for (const store::FieldDef& f : fields)
    if (const int i = t.field_index(f.name); i >= 0) columns.push_back({f.name, i});
  struct Read {
    uint32_t rec;
    double il, rz, got, real;
    std::vector<Value> values;
  };
  std::vector<Read> read;
  {
    // The hold ends with this block, before any record is deleted or written.
    store::ReadHold hold(s);
    if (s.seek(*rez, Value(key)))
      for (; !s.eof("REZ") && number(at_pozycja) == order_.pozycja &&
             number(at_zlecenie) == order_.zlecenie;
           s.skip(1, "REZ")) {
        Read r{s.recno("REZ"),    number(at_ilosc),      number(at_rezerwacja),
               number(at_gotowe), number(at_realizacja), {}};
        r.values.reserve(columns.size());
        for (const auto& c : columns) r.values.push_back(t.get(c.second));
        read.push_back(std::move(r));
      }
  }
  for (const Read& r : read) {
    const double il = r.il, rz = r.rz, got = r.got, real = r.real;
    // Such a line is what delete_line leaves behind. If its lock cannot be had, the record stays
    // in REZ for a later load but is still kept out of RAKT.
    if (il == 0 && rz == 0 && got == 0 && real == 0) {
      if (!s.go(r.rec, "REZ")) continue;
      trade::RecordLock lock(s, "REZ");
      if (lock.held()) s.delete_record("REZ");
      continue;
    }
    trade::Fields row;
    row.reserve(columns.size() + 2);
    for (size_t c = 0; c < columns.size(); ++c) row.push_back({columns[c].first, r.values[c]});
    // For quantity 10: issued 10 is "G"; issued 4 with 6 reserved covers the rest and is "W";
    // issued 4 with 5 reserved is "R".
    std::string st = got + real >= il ? "G" : il - (got + real) <= rz ? "W" : "R";
    row.push_back({"rekord", Value(double(r.rec), 0)});
    row.push_back({"stat_il", Value(st)});
    s.append_blank(kLines);
    s.replace(kLines, row);
  }
  // The caller goes on to line_chosen, which shows the line RAKT stands on.
  s.go_top(kLines);
}

uint32_t ServiceReservations::line_count() {
  return cx_.session->reccount(kLines);
}

void ServiceReservations::fill_from_card(double indeks) {
  store::Session& s = *cx_.session;
  // Cleared first, so goods without a card in this warehouse show no stock, no location and no
  // cost.
  panel_.stan = panel_.form.available = panel_.cost = 0;
  panel_.location.clear();
  if (!trade::seek_index(s, "MG", indeks)) return;
  panel_.stan = num(s, "MG", "stan");
  panel_.form.available = num(s, "MG", "stan_dp");
  panel_.location = trim(txt(s, "MG", "lokal"));
  // The unit cost is the stock's value over its quantity, 200 / 8 = 25. Without stock there is
  // nothing to divide by, and the card's cenaz is used.
  panel_.cost =
      panel_.stan > 0 ? trade::r4(num(s, "MG", "stan_wz") / panel_.stan) : num(s, "MG", "cenaz");
}

// Starts from a blank panel, so nothing of the previous line survives. The defaults for a new line
// are set first; S and K then overwrite them from the current RAKT line, while N stops at those
// defaults.
void ServiceReservations::set_mode(char m) {
  store::Session& s = *cx_.session;
  panel_ = LinePanel{};
  panel_.mode = m;
  // The form knows only N and K. A panel in mode S also carries N here, but bt_zapisz turns that
  // mode away before the form is used.
  panel_.form.mode = m == 'K' ? 'K' : 'N';
  // A new line goes to the end: with three lines in RAKT it gets number 4.
  panel_.form.licz_porz = line_count() + 1;
  panel_.form.stat_zam = next_kind_;
  panel_.prices.r1 = order_.present ? num(s, "ZLC", "rabat_2") : 0;
  panel_.prices.limit = std::max(rab_kl_, trade::var_num(cx_, "has_rabat_t"));
  panel_.sys_mag = "0/" + two(warehouse_);
  if (order_.present) s.go(order_rec_, "ZLC");
  panel_.has_line = m != 'N' && !s.eof(kLines) && line_count() > 0;
  if (!panel_.has_line) return;
  LineForm& f = panel_.form;
  f.rekord = static_cast<uint32_t>(num(s, kLines, "rekord"));
  f.indeks = num(s, kLines, "indeks");
  f.nazwa = trim(txt(s, kLines, "nazwa"));
  f.kod_prod = trim(txt(s, kLines, "kod_prod"));
  f.ilosc = num(s, kLines, "ilosc");
  f.rezerwacja = num(s, kLines, "rezerwacja");
  panel_.gotowe = num(s, kLines, "gotowe");
  panel_.realizacja = num(s, kLines, "realizacja");
  panel_.sys_mag = trade::int_text(num(s, kLines, "system")) + "/" + two(num(s, kLines, "magazyn"));
  f.cenas = num(s, kLines, "cenas");
  f.cenar = num(s, kLines, "cenar");
  f.r1 = num(s, kLines, "rabat");
  f.r2 = num(s, kLines, "rabat_dod");
  panel_.prices.retail = f.cenas;
  panel_.prices.r1 = f.r1;
  panel_.prices.r2 = f.r2;
  panel_.prices.realisation = f.cenar;
  panel_.cost_line = txt(s, kLines, "stat_sp") == "K";
  f.stat_zam = trim(txt(s, kLines, "stat_zam"));
  f.licz_porz = num(s, kLines, "licz_porz");
  f.temporary = txt(s, kLines, "ext_op") == "T";
  panel_.to_order = std::max(f.ilosc - (f.rezerwacja + panel_.realizacja + panel_.gotowe), 0.0);
  if (trade::seek_index(s, "CN", f.indeks)) {
    const std::string uzup = txt(s, "CN", "uzup");
    panel_.group = text::substr(uzup, 2, 2);
    panel_.unit = trim(txt(s, "CN", "jedn_miary"));
    f.vat = num(s, "CN", "vat");
  }
  // The order matters from here: the gross price needs the rate just read from CN, and
  // refresh_margin needs the cost that fill_from_card sets.
  panel_.prices.vat = f.vat;
  set_gross(panel_.prices);
  fill_from_card(f.indeks);
  refresh_margin();
}

// Copies the prices into the form, which is what save_line writes; a price change that skipped
// this call would show in the panel but not be saved.
void ServiceReservations::refresh_margin() {
  Prices& p = panel_.prices;
  panel_.margin = margin_of(p.realisation, panel_.cost, panel_.cost_line);
  // r2 is derived again from the two prices: retail 100, realisation 85 and r1 5 give 10.
  p.r2 = r2_from(p.retail, p.realisation, p.r1);
  panel_.form.cenas = p.retail;
  panel_.form.cenar = p.realisation;
  panel_.form.r1 = p.r1;
  panel_.form.r2 = p.r2;
}

void ServiceReservations::line_chosen() {
  set_mode('S');
}

void ServiceReservations::bt_nowy() {
  if (!order_.present || !order_.open) return;
  set_mode('N');
}

void ServiceReservations::goods_chosen(double indeks) {
  store::Session& s = *cx_.session;
  if (panel_.mode != 'N') return;
  LineForm& f = panel_.form;
  const bool found =
      indeks != 0 && trade::seek_index(s, "CN", indeks) && trim(txt(s, "CN", "zestaw")) != "Z";
  // No goods, unknown goods and those with zestaw "Z" are treated alike: the goods data is
  // cleared, and the zero indeks makes save_line answer NoGoods.
  if (!found) {
    f.indeks = 0;
    f.nazwa.clear();
    f.kod_prod.clear();
    panel_.unit = "szt.";
    f.vat = trade::var_num(cx_, "glob_vat_A", 23);
    panel_.stan = f.available = 0;
    panel_.prices.retail = 0;
    panel_.group.clear();
    panel_.branches.clear();
    panel_.category.clear();
    return;
  }
  f.indeks = indeks;
  f.nazwa = trim(txt(s, "CN", "nazwa"));
  f.kod_prod = trim(txt(s, "CN", "kod_prod"));
  panel_.unit = trim(txt(s, "CN", "jedn_miary"));
  f.vat = num(s, "CN", "vat");
  panel_.prices.vat = f.vat;
  panel_.group = text::substr(txt(s, "CN", "uzup"), 2, 2);
  panel_.category = trim(txt(s, "CN", "kat_1"));
  fill_from_card(indeks);
  // The order's price type fixes the realisation, and the "D" price is then shown as retail. With
  // r1 5, r2 0, an order price of 80 and a "D" price of 100, the realisation is 76 and
  // refresh_margin turns the gap into r2 19.
  const double p1 = price_for_buyer(cx_, indeks, order_.price_type, order_.nabywca);
  Prices& p = panel_.prices;
  set_retail(p, p1);
  const double kept = p.realisation;
  set_retail(p, price_for_buyer(cx_, indeks, "D", order_.nabywca));
  // set_retail has just recomputed the realisation from the "D" price, so the kept one is put back
  // and the gross price follows it.
  p.realisation = kept;
  set_gross(p);
  refresh_margin();
  if (order_.present && trade::is_open(s, "NISP")) {
    s.go(order_rec_, "ZLC");
    if (txt(s, "ZLC", "tw") == "T" &&
        trade::seek_in(s, "NISP", 2, Value(text::pad_right(trim(f.kod_prod), 18)))) {
      panel_.loyalty = true;
      // On a "T" order, goods listed in NISP take the higher of the count_rbl discount and the
      // order's rabat_2 as r1.
      p.r1 =
          std::max(trade::count_rbl(cx_, "T", num(s, "ZLC", "tw_ile")), num(s, "ZLC", "rabat_2"));
      panel_.form.r1 = p.r1;
    }
  }
  trade::seek_index(s, "CN", indeks);
  panel_.branches = shell::lib::info_odz(cx_, f.kod_prod, "TAK");
}

// For quantity 10 with 2 issued and 5 available, the reservation becomes 5 and 3 remain to be
// ordered. On a type "K" order the reservation stays as it was.
void ServiceReservations::quantity_typed(double q) {
  LineForm& f = panel_.form;
  f.ilosc = q;
  const double iss = issued(panel_.gotowe, panel_.realizacja);
  propose_reservation(order_.typ_zlec, q, iss, f.available, f.rezerwacja);
  panel_.to_order = to_order(q, iss, f.rezerwacja, f.temporary);
}

// Takes the number as typed; the limits on it are applied in save_line.
void ServiceReservations::reservation_typed(double r) {
  panel_.form.rezerwacja = r;
  panel_.to_order = to_order(panel_.form.ilosc, issued(panel_.gotowe, panel_.realizacja), r,
                             panel_.form.temporary);
}

void ServiceReservations::temporary_ticked(bool on) {
  panel_.form.temporary = on;
  // Runs the same reservation through again, because to_order depends on the tick and is 0 for a
  // temporary line.
  reservation_typed(panel_.form.rezerwacja);
}

void ServiceReservations::r2_left(double r2) {
  leave_r2(panel_.prices, r2);
  // r2 is recomputed from the rounded price, so it can differ slightly from the typed one: 10 on a
  // retail of 9.99 gives 8.99 and comes back as about 10.01.
  refresh_margin();
}

void ServiceReservations::realisation_left(double realisation) {
  leave_realisation(panel_.prices, realisation);
  refresh_margin();
}

void ServiceReservations::kind(const std::string& letter) {
  panel_.form.stat_zam = letter;
  // Remembered outside the panel, so that the next new line starts with the same letter after the
  // panel is rebuilt.
  next_kind_ = letter;
}

void ServiceReservations::reload() {
  store::Session& s = *cx_.session;
  // order_chosen reads whatever record ZLC stands on, so the order is restored first.
  if (order_rec_) s.go(order_rec_, "ZLC");
  order_chosen();
}

// A save without goods reloads as a successful one does, which drops the started line. After other
// refusals the panel keeps its values, so the user can correct them.
SaveResult ServiceReservations::bt_zapisz() {
  if (panel_.mode == 'S') return SaveResult::Failed;
  OrderRef o{order_.zlecenie, order_.pozycja, order_.typ_zlec, ""};
  store::Session& s = *cx_.session;
  s.go(order_rec_, "ZLC");
  o.tw = txt(s, "ZLC", "tw");
  const bool fresh = panel_.mode == 'N';
  // A copy, because reload replaces the panel while the result is still being handled.
  const LineForm f = panel_.form;
  const SaveResult r = save_line(cx_, o, f);
  if (r == SaveResult::Saved && fresh) log_search(f);
  if (r == SaveResult::Saved || r == SaveResult::NoGoods) reload();
  return r;
}

// Records the demand for a newly saved part, but only when its code is found in CEN_ZEW. The
// status is "OK" if the quantity fits the stock the panel showed: 3 of 5 is "OK", 6 of 5 is "NO".
void ServiceReservations::log_search(const LineForm& f) {
  store::Session& s = *cx_.session;
  const std::string kod = trim(f.kod_prod);
  if (kod.empty() || !trade::is_open(s, "CEN_ZEW") || !trade::is_open(s, "SG")) return;
  // Guards the caller's selected work area while this method seeks and appends elsewhere.
  trade::AreaGuard guard(cx_);
  if (!trade::seek_in(s, "CEN_ZEW", 1, Value(text::upper(kod))) || !s.append_blank("SG")) return;
  s.replace("SG", {{"kod_prod", Value(kod)},
                   {"magazyn", Value(warehouse_)},
                   {"typ_zap", Value("S")},
                   {"user", Value(trade::var_text(cx_, "has_user"))},
                   {"time_rej", Value(cx_.clock().now())},
                   {"stan", Value(f.available, 3)},
                   {"ilosc", Value(f.ilosc, 3)},
                   {"status", Value(f.ilosc <= f.available ? "OK" : "NO")}});
  // The beep stands in for a sound that could not be played, and it needs a QApplication; under a
  // plain QCoreApplication the cast fails and nothing sounds.
  if (!sales::play_wav(cx_, "3.MEM") && qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::beep();
}

// Answers true once per pending offer and notes the order in offered_, so the reload after a save
// does not raise the same offer again.
bool ServiceReservations::take_offer() {
  if (!offer_pending_ || !order_.present) return false;
  offer_pending_ = false;
  offered_ = order_.zlecenie;
  return true;
}

// True as soon as one matching file is found. Extensions are compared in lower case, so "A.XFR"
// counts, and a folder that is missing or cannot be opened gives false.
bool ServiceReservations::part_lists() const {
  const std::string w = trim(trade::var_text(cx_, "std_pth_xfr", "c:\\import"));
  const std::filesystem::path dir = shell::settings::native_folder(cx_, w);
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return false;
  for (const char* ext : {".xfr", ".rw"})
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (text::lower(e.path().extension().string()) == ext) return true;
  return false;
}

bool ServiceReservations::bt_popraw() {
  if (panel_.mode != 'S' || !panel_.has_line || !order_.open) return false;
  // The warehouse is checked before the mode changes, so a refused correction leaves the panel
  // showing the line.
  if (!in_own_warehouse(cx_, panel_.form.rekord)) return false;
  set_mode('K');
  return true;
}

DeleteResult ServiceReservations::bt_usun() {
  if (panel_.mode != 'S' || !panel_.has_line || !order_.open) return DeleteResult::Failed;
  const DeleteResult r = delete_line(cx_, panel_.form.rekord);
  if (r == DeleteResult::Deleted) reload();
  return r;
}

// Collects the REZ record numbers from RAKT and puts its cursor back before topping up. The reload
// runs whatever the outcome, since RAKT is only a copy and does not see changes made in REZ.
bool ServiceReservations::bt_dorez() {
  if (!order_.present || !order_.open) return false;
  store::Session& s = *cx_.session;
  std::vector<uint32_t> recs;
  const uint32_t back = s.recno(kLines);
  for (s.go_top(kLines); !s.eof(kLines); s.skip(1, kLines))
    recs.push_back(static_cast<uint32_t>(num(s, kLines, "rekord")));
  s.go(back, kLines);
  const bool ok = top_up(cx_, order_.zlecenie, recs);
  reload();
  return ok;
}

bool ServiceReservations::show_warehouse(int n) {
  // A warehouse that does not exist leaves the present one in place, which counts as success if
  // there is one.
  if (!warehouse_exists(cx_, n)) return warehouse_ != 0;
  store::Session& s = *cx_.session;
  // The tables are reopened only for a change of warehouse or when MG is not open.
  if (n != trade::var_num(cx_, "mag_akt", 0) || !trade::is_open(s, "MG")) {
    if (!data::open_mag(cx_, n, true)) {
      if (cx_.dialogs)
        cx_.dialogs->tell("Uruchom program ponownie...", "Błąd otwarcia danych... " +
                                                             trade::var_text(cx_, "glob_file") +
                                                             " magazyn: " + trade::int_text(n));
      return false;
    }
  }
  warehouse_ = n;
  // Stock and cost come from the warehouse's card, so a shown line is read again. In modes N and K
  // this is left out, as it would wipe what the user has typed.
  if (panel_.mode == 'S' && order_.present) line_chosen();
  return true;
}

// Walks in the given direction and wraps round, 99 to 1 and 1 to 99, until it meets a warehouse
// that exists and is allowed. If there is no other, the current number comes back.
int ServiceReservations::step_warehouse(int direction) const {
  int n = warehouse_;
  for (int i = 0; i < 99; ++i) {
    n += direction;
    if (n < 1) n = 99;
    if (n > 99) n = 1;
    if (n == warehouse_) break;
    if (warehouse_exists(cx_, n) && user_warehouse(cx_, n)) return n;
  }
  return warehouse_;
}

std::string ServiceReservations::caption() const {
  return "Magazyn nr: " + trade::int_text(warehouse_) + " - " +
         trim(trade::var_text(cx_, data::warehouse_name_var(warehouse_)));
}

void ServiceReservations::set_price_type(const std::string& t) {
  if (!order_.present) return;
  store::Session& s = *cx_.session;
  s.go(order_rec_, "ZLC");
  trade::RecordLock lock(s, "ZLC");
  // Without the lock nothing changes, so the table, the panel and glob_cen still agree on the old
  // type.
  if (!lock.held()) return;
  s.replace("ZLC", {{"kod_ceny", Value(t)}});
  order_.price_type = t;
  trade::set_var(cx_, "glob_cen", Value(t));
}

// The vehicle is found through the order's pozycja. If it is missing or locked elsewhere, the
// panel keeps the old number; after a write the length test runs again and clears or sets the
// mark.
void ServiceReservations::save_vin(const std::string& vin) {
  store::Session& s = *cx_.session;
  if (!order_.present || !trade::seek_in(s, "MAIN", 7, Value(text::str(order_.pozycja, 6)))) return;
  trade::RecordLock lock(s, "MAIN");
  if (!lock.held()) return;
  s.replace("MAIN", {{"nr_nadwoz", Value(vin)}});
  order_.vin = trim(vin);
  order_.vin_fix = text::length(order_.vin) != 17;
}

}  // namespace qel::service
