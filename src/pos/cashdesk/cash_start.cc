/*
 * Takes a user from login to a working cash desk. main_kasa checks the user, sets the shared
 * variables and opens the window, or does only the opening work when there is no display.
 * open_cash_window relies on those variables, glob_kasa above all, so declare_shared has to run
 * before it.
 */
#include "pos/cashdesk/cash_start.h"

#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/ui/window_registry.h"
#include "pos/cashdesk/kasa_window.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_lists.h"
#include "pos/cashdesk/day_balances.h"
#include "pos/common/library_procs.h"
#include "shell/lib/not_built.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

constexpr const char* kHandle = "kas_obj";

void tell(Context& cx, const char* text, const char* title) {
  if (cx.dialogs) cx.dialogs->tell(text, title);
}

// Runs after the login, because glob_kasa is copied from the till of the user just logged in. It
// also resets the payment parts, remarks and arrays, so nothing of an earlier session carries
// over.
void declare_shared(Context& cx) {
  vars::VarStore& v = *cx.vars;
  v.set("glob_kasa", Value(trade::var_num(cx, "has_kasa"), 0));
  v.set("glob_system", Value("QEL"));
  v.set("glob_zal", Value("NEW"));
  v.declare_array("tbsz", 1, 5);
  v.declare_array("tbsr", 1);
  v.declare_array("tbrpk", 1, 8);
  v.declare_array("tbrr", 1);
  v.set("tblp", Value(0));
  v.set("tbrp", Value(0));
  v.set("fak_gotowka", Value(0.0, 2));
  v.set("fak_karta", Value(0.0, 2));
  for (int i = 1; i <= 5; ++i) v.set("fak_uwaga_" + std::to_string(i), Value(""));
  v.set("fak_dat_zapl", Value(sdate(cx)));
  // Three byte values packed low byte first: 200 + 7680 + 655360 = 663240.
  v.set("kol_cz", Value(200 + 30 * 256 + 10 * 65536));
  v.set("kol_zi", Value(30 + 200 * 256 + 10 * 65536));
  v.set("to_kart", Value(false));
}

}  // namespace

// One of the two letters anywhere in has_status is enough. The till limits match ref_st_kas, which
// keeps day balances for tills 1 to 9 only.
bool cashier_allowed(Context& cx) {
  const std::string rights = trade::var_text(cx, "has_status");
  if (rights.find('A') == std::string::npos && rights.find('K') == std::string::npos) {
    tell(cx, "Wciśnij ENTER i...", "BRAK UPRAWNIEŃ");
    return false;
  }
  const double till = trade::var_num(cx, "has_kasa");
  if (till < 1 || till > 9) {
    tell(cx, "Wciśnij ENTER i poproś o przydzielenie numeru kasy",
         "NIE MASZ PRZYDZIELONEJ KASY...");
    return false;
  }
  return true;
}

bool open_cash_window(Context& cx) {
  shell::lib::run_or_tell(cx, "all_sets");
  if (!shell::lib::run_or_tell(cx, "open_kasa").logical()) {
    tell(cx, "Uruchom program ponownie...",
         ("Błąd otwarcia danych... " + trade::var_text(cx, "glob_file")).c_str());
    return false;
  }
  const Date today = sdate(cx);
  // akt_day is written back to the settings, so a second start on the same working date skips the
  // roll-forward.
  if (cx.vars->get("akt_day").date() != today) {
    ref_st_kas(cx);
    cx.vars->set("akt_day", Value(today));
    shell::settings::write_group(cx, shell::settings::groups::kAktDay);
  }
  // The list's selection is reset before the first list and day view are built.
  cx.vars->set("pole_system", Value("QEL"));
  cx.vars->set("pole_zakres", Value("FAK"));
  cx.vars->set("pole_rekord", Value(0));
  cx.vars->set("pole_dataf", Value(today));
  cx.vars->set("pole_data", Value(today));
  ref_zlkas(cx, "QEL", "FAK");
  ref_rapkas(cx, static_cast<int>(trade::var_num(cx, "glob_kasa")), today);
  return true;
}

void main_kasa(Context& cx) {
  if (cx.windows) {
    // A second start only brings the open window forward, without a new login.
    if (auto* open = cx.windows->find_as<KasaWindow>(kHandle)) {
      // Forward first: a control of a window behind takes no focus.
      open->bring_to_front();
      if (auto* end = open->findChild<QWidget*>("bt_end")) end->setFocus();
      return;
    }
  }
  shell::lib::run_or_tell(cx, "all_sets");
  if (!shell::lib::run_or_tell(cx, "check_ver").logical()) return;
  shell::lib::run_or_tell(cx, "get_user", {Value("KASA")});
  // Only when both names are blank does the start end here, without a message.
  if (text::alltrim(trade::var_text(cx, "has_imie")).empty() &&
      text::alltrim(trade::var_text(cx, "has_nazwisko")).empty())
    return;
  if (!cashier_allowed(cx)) return;
  shell::settings::read_group(cx, shell::settings::groups::kStd);
  declare_shared(cx);
  if (!data::has_windows()) {
    open_cash_window(cx);
    return;
  }
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  cx.windows->open(kHandle, [&cx]() -> QWidget* {
    auto* w = new KasaWindow(cx);
    // A window whose opening failed is deleted here and null is handed back. One that opened is
    // freed by Qt when it closes.
    if (!w->opened()) {
      delete w;
      return nullptr;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
}

}  // namespace qel::pos
