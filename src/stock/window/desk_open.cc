// Opening, activation and closing of the stock-operations window.
#include <filesystem>

#include "data/files.h"
#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "data/run_state.h"
#include "data/tables/environment.h"
#include "data/tables/open_table.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/rates.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Prepares the window's data for one warehouse, checks it again on activation and gives it up at
// closing. init() sets variables first, then opens the common tables, the optional siblings, the
// warehouse and its document tables, in that order. A failed required opening sets closed_ and
// returns false; activate() reads closed_ and goes to release() instead of refreshing. release()
// stops the timer, writes a waiting header, closes the document areas and frees the workstation's
// row.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool exists_in(Context& cx, const std::string& folder, const std::string& file) {
  // A folder of spaces counts as none. The test also keeps f.back() below from being called on an
  // empty string.
  if (trim(folder).empty()) return false;
  std::string f = trim(folder);
  if (f.back() != '\\' && f.back() != '/') f += '\\';
  return data::data_file_exists(cx, f + file);
}

}  // namespace

// Reads variables only, so init() can call it before any table is open.
static std::string window_caption(Context& cx, int mag) {
  const std::string name = trim(trade::var_text(cx, "nmg_" + two(mag)));
  std::string c = "OPERACJE MAGAZYNOWE  -  MAGAZYN NR: " + text::str(mag, 2) + "  -  " + name;
  c += "   ";
  if (trade::var_flag(cx, "test_qv")) c += "(tryb Quorvan)";
  c += "  (" + shell::lib::mies(static_cast<int>(trade::var_num(cx, "mmm_miesiac"))) + " " +
       text::str(trade::var_num(cx, "mmm_rok"), 4) + ")";
  return c;
}

bool Desk::init() {
  const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  caption = window_caption(cx_, mag);
  data::all_sets(cx_);
  // Which rates have a row in the purchase summary; VTST.MEM has the last word.
  for (const auto& k : trade::kRateSuffixes) {
    const std::string key(k);
    // A variable that exists keeps its value; only missing ones get the default here, "0" for 24,
    // 23, 9, 8 and 6 and "1" for the others.
    if (cx_.vars->exists("vtst_v" + key)) continue;
    const bool on = key != "24" && key != "23" && key != "9" && key != "8" && key != "6";
    cx_.vars->set("vtst_v" + key, Value(on ? "1" : "0"));
  }
  trade::init_vat(cx_);
  trade::init_mag(cx_);
  auto failed = [this] {
    tell("Uruchom program ponownie...",
         "Błąd otwarcia danych... " + data::text_var(cx_, "glob_file"));
    closed_ = true;
    return false;
  };
  if (!data::open_all(cx_)) return failed();
  store::Session& s = *cx_.session;
  // The siblings are optional: a failure here is not reported.
  const std::string yop = trade::var_text(cx_, "ser_pth_yop");
  // Passing exists_in() also proves that the trimmed folder is not empty, which f.back() below
  // relies on. A folder "D:\X " gives the base "D:\X\YOP" and the table "D:\X\pojazdy".
  if (exists_in(cx_, yop, "YOP.DBC") && !trade::is_open(s, "PJ")) {
    // Opening PJ moves the selection to area 601, so the area current before is selected again
    // afterwards, whether or not the opening worked.
    const int back = s.current();
    std::string f = trim(yop);
    if (f.back() != '\\' && f.back() != '/') f += '\\';
    data::DbcRequest r;
    r.baza = f + "YOP";
    r.a_plik = f + "pojazdy";
    r.ali = "PJ";
    s.select(601);
    data::open_dbc(cx_, r);
    s.select(back);
  }
  const std::string vud = trade::var_text(cx_, "ser_pth");
  if (exists_in(cx_, vud, "VUD.DBC") && !trade::is_open(s, "MAIN")) data::open_vud(cx_, vud);
  if (!data::open_mag(cx_, mag, false)) return failed();
  // Set only once the warehouse is open; activate() later compares mag_akt with this number.
  pole_akt_ = mag;
  read_calc();
  // Built from scratch, so the exchange rate added further down is appended to a plain caption.
  caption = window_caption(cx_, mag);
  if (!data::open_dok(cx_, mag, "M")) return failed();
  set("pole_ktr", Value(0.0));
  for (const char* n :
       {"pole_odb1", "pole_odb2", "pole_odb3", "pole_odb4", "pole_nip", "pole_uwagi"})
    set(n, Value(std::string()));
  clear_line_fields();
  trade::init_mag(cx_);
  trade::set_var(cx_, "akt_stan_m", Value(0));
  c("lab_stn").visible = false;
  c("bt_logout").enabled = false;
  enable({"bt_new_dok", "bt_rej_dok", "bt_dr_dok", "bt_read"}, false);
  set_timer(kTimerMs);
  const std::string wal = trim(trade::var_text(cx_, "cen_waluta"));
  if (!wal.empty()) {
    const double k = trade::ask_krs(cx_, wal, cx_.clock().today());
    // A rate of 0 adds nothing to the caption, yet dew_krs still takes it.
    if (k != 0) caption += "   kurs " + wal + " = " + trim(text::str(k, 12, 6));
    dew_krs = k;
  }
  return true;
}

void Desk::activate() {
  if (closed_) {
    release();
    return;
  }
  // mag_akt can name another warehouse by the time this window is activated again; the tables are
  // then reopened for the window's own number, not for the one in the variable.
  if (pole_akt_ != static_cast<int>(trade::var_num(cx_, "mag_akt"))) {
    if (cx_.dialogs) {
      auto n = cx_.dialogs->notice("Inicjowanie magazynu numer: " + std::to_string(pole_akt_) +
                                   ", czekaj...");
      const bool ok = data::open_mag(cx_, pole_akt_, true);
      // Closed before the result is looked at, so the notice is gone on both paths and never
      // stands behind the failure message.
      n.close();
      if (!ok) {
        tell(
            "Nie możesz zmieniać magazynu w trakcie sporządzania dokumentu - wejdź ponownie do "
            "dokumentu...",
            "Nic z tego...", 5);
        release();
        return;
      }
    } else if (!data::open_mag(cx_, pole_akt_, true)) {
      release();
      return;
    }
  }
  if (trade::var_text(cx_, "std_knot") == "T") show({"pole_knot", "l_pole_knot", "bt_knot"}, true);
  pole_check();
  set_timer(kTimerMs);
  if (!notref) pole_ref();
}

void Desk::release() {
  closed_ = true;
  set_timer(0);
  // Line sums may still wait in memory, as saves made per line can put off the file; closing
  // without this would lose them.
  flush_header();
  store::Session& s = *cx_.session;
  s.close(kDokArea);
  s.close(kBufArea);
  // station_row() comes first because the replace names no row of its own; with no station or no
  // row there is nothing to free.
  if (station() != 0 && station_row(station())) {
    s.replace("STN", {{"wolne", Value("T")}});
    s.flush();
  }
  trade::set_var(cx_, "akt_stan_m", Value(0));
  if (on_close) on_close();
}

}  // namespace qel::stock
