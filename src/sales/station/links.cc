/*
 * Carries out the link buttons of the sales window: the parts catalogue, receivables, CRM records,
 * contracts and attached files, each opened as a window by name. Values go to those windows as
 * arguments, as glob_ variables set just before the call, or in a temporary cursor (IMPT, TCR)
 * built afresh for it. What comes back is read from the same variables or cursor and put into the
 * form's fields or the line file FAK. link_state gives the window the conditions for its buttons,
 * while handlers such as bt_roz and bt_dok test their own input again, because they can also be
 * called as routines.
 */
#include "sales/station/links.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "sales/station/pricing.h"
#include "shell/lib/not_built.h"
#include "shell/services/crm_routines.h"
#include "shell/settings/folder_settings.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;
using trade::var_text;

namespace {

namespace fs = std::filesystem;

// The customer box turns a typed 9999 into 999999, so both numbers are excluded here along with 0.
bool real_customer(double k) {
  return k != 0 && k != 9999 && k != 999999;
}

void refuse(Context& cx, const std::string& text) {
  cx.dialogs->tell(text, "Nic z tego...", 4);
}

std::string both_names(Context& cx) {
  return text::alltrim(ftxt(cx, "pole_odb1")) + "  " + text::alltrim(ftxt(cx, "pole_odb2"));
}

// Tries the name as given and then in lower case, which matters on a case-sensitive file system.
// The error code keeps an unreadable folder from throwing, so it simply counts as not found.
bool file_in(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  for (const std::string& n : {name, text::lower(name)})
    if (fs::is_regular_file(folder / n, ec)) return true;
  return false;
}

}  // namespace

// Every flag except knot_shown also needs akt_stan_f above 0. For example, goods picked with a
// pole_stan of 0 leave knot false even while the station is held.
LinkState link_state(Context& cx) {
  LinkState s;
  const bool held = trade::var_num(cx, "akt_stan_f") > 0;
  s.epc = held;
  s.customer = held && real_customer(fnum(cx, "pole_ktr"));
  s.knot_shown = text::alltrim(var_text(cx, "std_knot")) == "T";
  s.knot = held && fnum(cx, "pole_indeks") != 0 && fnum(cx, "pole_stan") > 0;
  s.kn = held && !edit_state(cx).locked;
  const double p = fnum(cx, "pole_nbc");
  s.dok = held && p != 0 && p != 999999;
  return s;
}

// The checks run before any work area is touched, so a refusal leaves the document as it was.
// After them the catalogue fills IMPT, each part is cut down to the free stock, reserved and
// appended to FAK, and refresh_lines finishes the new lines.
void bt_epc(Context& cx) {
  store::Session& s = *cx.session;
  const fs::path folder =
      shell::settings::native_folder(cx, text::alltrim(var_text(cx, "wis_pth")));
  if (folder.empty() || !file_in(folder, "EWANAPI.EXE")) {
    refuse(cx,
           "Zdefiniuj położenie programu EWANAPI.EXE... (VUD - 'zlecenia bieżace', 'opcje')...");
    return;
  }
  if (!trade::is_open(s, "CEN_ZEW")) {
    refuse(cx, "Zdefiniuj położenie cennika zewnętrznego... ('cenniki zewnętrzne')...");
    return;
  }
  const std::string vin = text::alltrim(ftxt(cx, "pole_dok"));
  // Only letters and digits reach the catalogue's command line.
  if (vin.size() != 17 ||
      !std::all_of(vin.begin(), vin.end(), [](unsigned char c) { return std::isalnum(c); })) {
    refuse(cx, "Numer VIN ma niewłaściwą długość... popraw...");
    return;
  }
  // Without a stored login the click ends after the login window, so the catalogue has to be
  // started again by another click.
  if (text::alltrim(var_text(cx, "has_wis_user")).empty() ||
      text::alltrim(var_text(cx, "has_wis_pass")).empty()) {
    bt_epc_login(cx);
    return;
  }
  if (!trade::is_open(s, "FAK")) return;
  trade::AreaGuard guard(cx);
  // A cursor left from an earlier call is closed first, because the alias IMPT must be free for
  // the new one.
  const int was = s.area_of("IMPT");
  if (was != 0) s.close(was);
  s.select(0);
  // IMPT takes its structure from FAK, so the prices and quantity below are read under the same
  // field names that the line uses.
  if (!s.create_cursor("IMPT", s.area("FAK")->table->fields())) return;
  shell::lib::run_or_tell(
      cx, "ewis_epc",
      {Value("FV"), Value(0), Value(0), Value(0), Value(price_type(ftxt(cx, "pole_typc"))),
       Value(0), Value(0), Value("P"), Value(vin)});
  if (s.area_of("IMPT") == 0) return;
  for (bool more = s.go_top("IMPT"); more && !s.eof("IMPT"); more = s.skip(1, "IMPT")) {
    const double ind = num(s, "IMPT", "indeks");
    // Free stock is the smaller of stan_dp and stan, but not below 0, and 0 for goods without a
    // card in MG. With stan_dp 3, stan 5 and 10 wanted, 3 are taken; with stan_dp -2 the part is
    // skipped.
    const double free = trade::seek_index(s, "MG", ind)
                            ? std::max(std::min(num(s, "MG", "stan_dp"), num(s, "MG", "stan")), 0.0)
                            : 0.0;
    const double q = std::min(free, num(s, "IMPT", "ilosc"));
    if (q <= 0) continue;
    // The reservation and the line's ilosc use the same q, so the stock taken from the card
    // matches the quantity sold on the line.
    trade::zdejm_stan_dp(cx, ind, q);
    trade::Fields f = {{"indeks", Value(ind, 0)},
                       {"cenas", Value(num(s, "IMPT", "cenas"), 4)},
                       {"cenar", Value(num(s, "IMPT", "cenar"), 4)},
                       {"ilosc", Value(q, 3)}};
    if (trade::seek_index(s, "CN", ind))
      for (auto [to, from] : {std::pair{"nazwa", "nazwa"},
                              {"kod_prod", "kod_prod"},
                              {"uzup", "uzup"},
                              {"stat_cen", "status_1"},
                              {"jedn_miary", "jedn_miary"},
                              {"pkwiu", "pkwiu"}})
        f.emplace_back(to, Value(txt(s, "CN", from)));
    if (s.append_blank("FAK")) s.replace("FAK", f);
  }
  s.close(s.area_of("IMPT"));
  s.go_top("FAK");
  refresh_lines(cx);
}

void bt_epc_login(Context& cx) {
  shell::lib::run_or_tell(cx, "ewis_has");
}

void bt_roz(Context& cx) {
  const double p = fnum(cx, "pole_nbc");
  if (real_customer(p)) shell::lib::run_or_tell(cx, "pok_roz", {Value(p, 0)});
}

// Gathers the customer's records into TCR for crm_one. The cursor stays open afterwards and is
// closed at the start of the next call.
void bt_more(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CRM") || !trade::is_open(s, "KODY")) return;
  trade::AreaGuard guard(cx);
  const int was = s.area_of("TCR");
  if (was != 0) s.close(was);
  s.select(0);
  if (!s.create_cursor("TCR", s.area("CRM")->table->fields())) return;
  trade::set_var(cx, "glob_tcrm", Value("VUD"));
  const double ktr = fnum(cx, "pole_ktr");
  struct Task {
    uint32_t rec;
    std::string due;  // the tag's order within one status and customer
  };
  size_t copied = 0;
  // One pass for each status keeps the groups in this order; within a group the records follow the
  // due date and then time_rej.
  for (const char* status : {"AKT", "NEW", "OLD"}) {
    std::vector<Task> tasks;
    // The scan notes record numbers and sort keys; copying moves the record pointer of CRM, so it
    // waits until the scan is over.
    s.scan(*s.area("CRM"), [&] {
      const Value k = trade::val(s, "CRM", "kontrahent");
      if (text::alltrim(txt(s, "CRM", "status")) == status &&
          (k.is_number() ? k.number() : text::val(k.is_text() ? k.text() : "")) == ktr) {
        const Value due = trade::val(s, "CRM", "termin");
        tasks.push_back({s.recno("CRM"), (due.is_date() ? due.date().dtos() : std::string()) +
                                             txt(s, "CRM", "time_rej")});
      }
      return true;
    });
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const Task& a, const Task& b) { return a.due < b.due; });
    for (const Task& t : tasks) {
      s.go(t.rec, "CRM");
      shell::services::czyt_crm(cx, "CRM", "TCR");
      ++copied;
    }
  }
  if (copied == 0) {
    refuse(cx, "Brak zapisów w module CRM dla tego klienta...");
    return;
  }
  shell::lib::run_or_tell(cx, "crm_one",
                          {Value("O"), Value(both_names(cx)), Value(""), Value(ktr, 0), Value(0)});
}

// Fills kat_1 just where it is blank, so a contract already on the goods card is not replaced.
void contract_shown(Context& cx) {
  const std::string code = ftxt(cx, "pole_knot");
  const double ind = fnum(cx, "pole_indeks");
  if (code.empty() || ind == 0) return;
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (trade::seek_index(s, "CN", ind) && text::alltrim(txt(s, "CN", "kat_1")).empty())
    s.replace("CN", {{"kat_1", Value(code)}});
}

// The fields go out through the glob_ variables and are read back from them, so a window that
// changes nothing leaves the same contract in place. contract_shown comes last because it reads
// the new pole_knot.
void bt_knot(Context& cx, bool all) {
  trade::set_var(cx, "glob_knot", Value(ftxt(cx, "pole_knot")));
  trade::set_var(cx, "glob_knot_nr", Value(fnum(cx, "pole_knot_nr"), 0));
  trade::set_var(cx, "glob_knot_dt", Value(fdate(cx, "pole_knot_dt")));
  shell::lib::run_or_tell(cx, all ? "get_knot" : "get_kone",
                          {Value("O"), Value(fnum(cx, "pole_ktr"), 0), Value(both_names(cx)),
                           Value(fnum(cx, "pole_indeks"), 0)});
  fset(cx, "pole_knot", Value(text::alltrim(var_text(cx, "glob_knot"))));
  fset(cx, "pole_knot_nr", Value(trade::var_num(cx, "glob_knot_nr"), 0));
  const Value dt = cx.vars->get("glob_knot_dt");
  // Anything but a date becomes an empty date, so the field keeps its date type, by which the
  // window decides how to read the typed text.
  fset(cx, "pole_knot_dt", dt.is_date() ? dt : Value(Date()));
  contract_shown(cx);
}

void bt_kn(Context& cx) {
  trade::set_var(cx, "glob_knot", Value(ftxt(cx, "pole_kontr")));
  shell::lib::run_or_tell(cx, "get_knot",
                          {Value("O"), Value(fnum(cx, "pole_ktr"), 0), Value(both_names(cx)),
                           Value(fnum(cx, "pole_indeks"), 0)});
  fset(cx, "pole_kontr", Value(text::alltrim(var_text(cx, "glob_knot"))));
}

// Needs a customer, but opens the files of the payer in pole_nbc. The folder is std_pth_dok, or
// cent_pth when that is empty and cent_typ is XOT.
void bt_dok(Context& cx) {
  if (fnum(cx, "pole_ktr") == 0) {
    refuse(cx, "Najpierw wskaż klienta...");
    return;
  }
  std::string base = text::alltrim(var_text(cx, "std_pth_dok"));
  if (base.empty() && text::alltrim(var_text(cx, "cent_typ")) == "XOT")
    base = text::alltrim(var_text(cx, "cent_pth"));
  shell::lib::run_or_tell(
      cx, "doks_kln",
      {Value(base), Value("O"), Value(fnum(cx, "pole_nbc"), 0), Value(ftxt(cx, "pole_nbc_opis"))});
}

}  // namespace qel::sales
