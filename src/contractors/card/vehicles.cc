/*
 * Reads a customer's vehicles, their service orders and the parts lines from MAIN, ZLC and REZ
 * into memory, and forms the short texts shown for them. The choices cascade: fill chooses the
 * first vehicle, choose_vehicle loads its orders and chooses the first, and choose_order loads the
 * lines. Each load clears the lists below it first, so they never show rows of an earlier choice.
 * The tables are read by seeking a padded key and skipping on while the key fields still match.
 */
#include "contractors/card/vehicles.h"

#include <filesystem>

#include "data/files.h"
#include "data/open/siblings.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/documents/library.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

namespace fs = std::filesystem;

// Gives an empty path when the table is not open. The canonical form lets two spellings of one
// folder compare equal.
fs::path folder_of(store::Session& s, const char* alias) {
  store::WorkArea* wa = shell::lib::open_area(s, alias);
  if (!wa || !wa->table) return {};
  std::error_code ec;
  fs::path p = fs::weakly_canonical(wa->table->path(), ec);
  return p.parent_path();
}

// ZLC and REZ are the files beside the vehicle file.
bool car_service_tables(store::Session& s) {
  const fs::path main = folder_of(s, "MAIN");
  // The empty test comes first, since with all three tables closed the empty paths would be equal
  // and pass as one folder.
  return !main.empty() && folder_of(s, "ZLC") == main && folder_of(s, "REZ") == main;
}

std::string one_decimal(double v) {
  return text::ltrim(text::str(v, 10, 1));
}

}  // namespace

// The tests run from best to worst. For ilosc 5, gotowe 2 and realizacja 1, 3 is short of 5, so it
// is not "G"; a rezerwacja of 2 covers the remaining 2 and gives "W", while 1 gives "R".
std::string parts_state(double ilosc, double rezerwacja, double gotowe, double realizacja) {
  if (realizacja + gotowe >= ilosc) return "G";
  if (rezerwacja >= ilosc - (gotowe + realizacja)) return "W";
  return "R";
}

// The trimmed copy serves only the comparison; typ is shown as it came. An unknown kind keeps the
// dash with no word after it.
std::string order_kind_text(const std::string& typ) {
  const std::string t = text::alltrim(typ);
  const char* word = t == "P"                 ? "płatne"
                     : t == "B"               ? "wewnętrzne"
                     : (t == "G" || t == "C") ? "gwarancyjne"
                                              : "";
  return typ + " - " + word;
}

// Without the "T" mark the text starts with a blank; a status other than S or N adds nothing.
std::string order_remarks_text(const ServiceOrder& o) {
  std::string t = o.tw == "T" ? "progr.loj." : "";
  if (o.status == "S") t += " skasowane";
  if (o.status == "N") t += " aktywne";
  return t;
}

std::string line_warehouse_text(const PartsLine& l) {
  // Only the last digit of system is shown and the warehouse is padded to two: system 12 and
  // magazyn 3 give "2 / 03".
  return text::right(trade::int_text(l.system), 1) + " / " +
         text::pad_left(trade::int_text(l.magazyn), 2, '0');
}

std::string line_info_text(const PartsLine& l) {
  // A cost line returns before the discounts are formed. Otherwise rabat 5 and rabat_dod 2.5 give
  // "5.0% + 2.5%".
  if (l.stat_sp == "K") return "KOSZT";
  return std::string(l.tw == "T" ? "progr.lojaln." : "") + "   Rabat: " + one_decimal(l.rabat) +
         "% + " + one_decimal(l.rabat_dod) + "%";
}

// Tables already open in one folder are used as they are. Otherwise the base is opened from
// ser_pth, and the result is tested again because opening may not have given all three tables.
bool car_service_open(Context& cx) {
  store::Session& s = *cx.session;
  if (trade::is_open(s, "ZLC") && car_service_tables(s)) return true;
  const std::string pth = text::alltrim(trade::var_text(cx, "ser_pth"));
  if (pth.empty()) return false;
  // The backslash is added only when it is missing, so both ways of writing ser_pth lead to the
  // same file.
  const std::string dir = pth.back() == '\\' ? pth : pth + "\\";
  if (!data::data_file_exists(cx, dir + "VUD.DBC")) return false;
  {
    store::AreaGuard keep(s);
    data::open_vud(cx, pth);
  }
  return trade::is_open(s, "ZLC") && car_service_tables(s);
}

void CustomerVehicles::fill(double customer) {
  store::Session& s = *cx_.session;
  // Everything is cleared before the tables are tested, so a failed opening leaves empty lists and
  // not the previous customer's.
  vehicles_.clear();
  orders_.clear();
  lines_.clear();
  vehicle_ = order_ = 0;
  order_row_ = -1;
  open_ = car_service_open(cx_);
  if (!open_) return;
  if (store::WorkArea* wa = shell::lib::open_area(s, "MAIN")) {
    shell::lib::RecordGuard back(s, "MAIN");
    shell::lib::OrderGuard order(s, *wa, 6);
    // The key is the customer number in six places: 42 is sought as four blanks and "42". Order 6
    // keeps the records of one owner together, so the walk may stop at the first other owner.
    if (order.ok() && shell::lib::seek_in(s, *wa, Value(text::str(customer, 6)), 6)) {
      auto t = [&](const char* f) { return text::rtrim(trade::txt(s, "MAIN", f)); };
      for (; !s.eof("MAIN") && trade::num(s, "MAIN", "wlasciciel") == customer; s.skip(1, "MAIN")) {
        Vehicle v;
        v.pozycja = trade::num(s, "MAIN", "pozycja");
        v.wlasciciel = customer;
        v.uzytkownik = trade::num(s, "MAIN", "uzytkownik");
        v.marka = t("marka");
        v.model_typ = t("model_typ");
        v.model = t("model");
        v.wersja = t("wersja");
        v.nr_rej_pl = t("nr_rej_pl");
        v.nr_nadwoz = t("nr_nadwoz");
        v.nr_silnika = t("nr_silnika");
        v.dat_rej_pl = trade::val(s, "MAIN", "dat_rej_pl").date();
        v.tw = text::alltrim(t("tw"));
        v.wlasny = text::alltrim(t("wlasny"));
        // With uzytkownik 0 or 9999 the name is taken from the vehicle record itself. Any other
        // number, say 15, starts the text with "[15]" and gets its name in the loop below.
        if (v.uzytkownik != 0 && v.uzytkownik != 9999) {
          v.owner = "[" + trade::int_text(v.uzytkownik) + "]  ";
          vehicles_.push_back(v);  // the name is looked up after the walk
        } else {
          v.owner = text::alltrim(t("nazwisko")) + " " + text::alltrim(t("imie"));
          vehicles_.push_back(v);
        }
      }
    }
  }
  for (Vehicle& v : vehicles_)
    if (v.uzytkownik != 0 && v.uzytkownik != 9999)
      v.owner += text::rtrim(trade::fun_klio(cx_, "O", v.uzytkownik));
  choose_vehicle(vehicles_.empty() ? -1 : 0);
}

// A row outside the list gives vehicle 0, and load_orders then only clears the orders and lines.
void CustomerVehicles::choose_vehicle(int row) {
  vehicle_ = row >= 0 && row < static_cast<int>(vehicles_.size())
                 ? vehicles_[static_cast<size_t>(row)].pozycja
                 : 0;
  load_orders();
}

void CustomerVehicles::choose_order(int row) {
  const bool ok = row >= 0 && row < static_cast<int>(orders_.size());
  order_row_ = ok ? row : -1;
  order_ = ok ? orders_[static_cast<size_t>(row)].zlecenie : 0;
  // Runs for a bad row as well, because load_lines clears the old lines before it looks at order_.
  load_lines();
}

bool CustomerVehicles::order_active() const {
  // The row is tested first, as it is -1 when no order is chosen.
  return order_row_ >= 0 && orders_[static_cast<size_t>(order_row_)].status == "N";
}

void CustomerVehicles::load_orders() {
  store::Session& s = *cx_.session;
  orders_.clear();
  lines_.clear();
  // Reset here because the early return below does not reach choose_order.
  order_ = 0;
  order_row_ = -1;
  if (!open_ || vehicle_ == 0) return;
  if (store::WorkArea* wa = shell::lib::open_area(s, "ZLC")) {
    shell::lib::RecordGuard back(s, "ZLC");
    shell::lib::OrderGuard order(s, *wa, 1);
    if (order.ok() && shell::lib::seek_in(s, *wa, Value(text::str(vehicle_, 6)), 1)) {
      for (; !s.eof("ZLC") && trade::num(s, "ZLC", "pozycja") == vehicle_; s.skip(1, "ZLC")) {
        ServiceOrder o;
        o.pozycja = vehicle_;
        o.zlecenie = trade::num(s, "ZLC", "zlecenie");
        o.licznik = trade::num(s, "ZLC", "licznik");
        o.data = trade::val(s, "ZLC", "data").date();
        o.typ_zlec = text::rtrim(trade::txt(s, "ZLC", "typ_zlec"));
        o.tw = text::alltrim(trade::txt(s, "ZLC", "tw"));
        o.status = text::alltrim(trade::txt(s, "ZLC", "status"));
        orders_.push_back(o);
      }
    }
  }
  choose_order(orders_.empty() ? -1 : 0);
}

void CustomerVehicles::load_lines() {
  store::Session& s = *cx_.session;
  lines_.clear();
  // The folders are compared again before REZ is touched, since the walk below can delete records
  // and not merely read them.
  if (!open_ || order_ == 0 || !car_service_tables(s)) return;
  store::WorkArea* wa = shell::lib::open_area(s, "REZ");
  if (!wa) return;
  shell::lib::RecordGuard back(s, "REZ");
  shell::lib::OrderGuard order(s, *wa, 1);
  // Vehicle and order take six places each: 42 and 7 give a key of twelve characters, which finds
  // the first line of that order.
  const std::string key = text::str(vehicle_, 6) + text::str(order_, 6);
  if (!order.ok() || !shell::lib::seek_in(s, *wa, Value(key), 1)) return;
  bool deleted = false;
  auto n = [&](const char* f) { return trade::num(s, "REZ", f); };
  auto t = [&](const char* f) { return text::rtrim(trade::txt(s, "REZ", f)); };
  for (; !s.eof("REZ") && n("pozycja") == vehicle_ && n("zlecenie") == order_; s.skip(1, "REZ")) {
    // A line whose four quantities are all 0 is deleted from the table and not listed; wydano does
    // not count here.
    if (n("ilosc") == 0 && n("rezerwacja") == 0 && n("gotowe") == 0 && n("realizacja") == 0) {
      // delete_record stands before the || so that it runs for each empty line; the other way
      // round it would be skipped after the first success.
      deleted = s.delete_record("REZ") || deleted;
      continue;
    }
    PartsLine l;
    l.indeks = n("indeks");
    l.ilosc = n("ilosc");
    l.rezerwacja = n("rezerwacja");
    l.gotowe = n("gotowe");
    l.realizacja = n("realizacja");
    l.wydano = n("wydano");
    l.cenar = n("cenar");
    l.cenas = n("cenas");
    l.rabat = n("rabat");
    l.rabat_dod = n("rabat_dod");
    l.magazyn = n("magazyn");
    l.system = n("system");
    l.kod_prod = t("kod_prod");
    l.nazwa = t("nazwa");
    l.uwagi = t("uwagi");
    l.tw = text::alltrim(t("tw"));
    l.stat_sp = text::alltrim(t("stat_sp"));
    l.ext_op = text::alltrim(t("ext_op"));
    l.stat_il = parts_state(l.ilosc, l.rezerwacja, l.gotowe, l.realizacja);
    // The record number is taken while the table still stands on this line, before the loop skips
    // on.
    l.rekord = s.recno("REZ");
    lines_.push_back(l);
  }
  // One flush after the walk covers all deletions, and none is made when nothing was deleted.
  if (deleted) s.flush();
}

}  // namespace qel::contractors
