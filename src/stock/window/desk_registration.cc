// The window's side of a stock document's posting: the snapshot of the
// document it hands to StockRegistration, and what marks the document
// registered (its number shown, its header file, its workstation row),
// written inside the posting; and a production receipt's component issue.
#include <filesystem>

#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "stock/registration/stock_registration.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::stock {

// Turns the window's controls into a StockDocument and has StockRegistration post it or issue its
// components. pole_rej_mag() passes mark_registered() to the posting as a callback, so the number,
// header file and workstation row are written while the posting is still open. If the posting
// fails after that, the controls and variables are put back from copies taken beforehand. Failures
// reach the rest of the window through stop.
StockDocument Desk::registration_snapshot(int w) {
  StockDocument d;
  d.target_leg = w > 100;
  // Codes above 100 mean the target leg of a transfer: 103 gives warehouse 3 with target_leg set,
  // while 3 gives warehouse 3 without it.
  d.mg = d.target_leg ? w - 100 : w;
  d.kind = text("pole_typ");
  // Filled on the source leg of an "MM." document only; other snapshots keep the field's default.
  if (!d.target_leg && d.kind == "MM.") d.transfer_to = static_cast<int>(num("pole_mag"));
  d.dt = date("pole_data");
  d.datas = date("pole_datas");
  d.termin = date("pole_termin");
  d.tm = pole_tm_;
  d.ktr = num("pole_ktr");
  d.dok = text("pole_dok");
  d.uwagi = text("pole_uwagi");
  d.vin = text("pole_vin");
  d.kom = text("pole_kom");
  d.nrj = text("pole_nrj");
  d.system = text("pole_system");
  d.pozycja = num("pole_pozycja");
  d.brutto = num("pole_brutto");
  d.dnf = flag("ch_dnf");
  d.own_asset = flag("ch_wlasne");
  d.production = flag("ch_prod");
  d.salon = flag("ch_salon");
  const std::string forma = c("lab_forma").caption;
  d.forma = forma.empty() ? 0 : forma[0];
  for (int r : trade::kTaxedRates) d.vat.emplace_back(r, num("pole_v" + std::to_string(r)));
  for (const auto& key : trade::kRateSuffixes)
    d.net.emplace_back(std::string(key), num("pole_n" + std::string(key)));
  return d;
}

bool Desk::mark_registered(const PostedNumber& n, bool whole) {
  set("pole_nr", Value(n.number, 0));
  set("pole_rr", Value(n.yy));
  set("pole_op", Value(n.series));
  // The controls above must hold the number too: save_plk() below copies pole_nr, pole_rr and
  // pole_op over mm_numer, mm_rok and mm_litera, and stale controls would undo these lines.
  trade::set_var(cx_, "mm_numer", Value(n.number, 0));
  trade::set_var(cx_, "mm_rok", Value(n.yy));
  trade::set_var(cx_, "mm_litera", Value(n.series));
  trade::set_var(cx_, "mm_dop", Value(n.suffix));
  trade::set_var(cx_, "mm_unia_nr", Value(n.fw, 0));
  trade::set_var(cx_, "mm_unia_rk", Value(n.fw_year, 0));
  trade::set_var(cx_, "mm_rejestr", Value(true));
  trade::set_var(cx_, "mm_wydruk", Value(false));
  // The posting keeps the file as it stands for its undo: it is whole first.
  flush_header();
  // The suffix is appended just as write_plk() does it, so the journal is given the very file that
  // save_plk() then rewrites.
  std::filesystem::path file = header_path();
  file += ".MEM";
  if (!trade::post_file(cx_, file)) return false;
  save_plk(header_path());
  // The target leg passes whole as false and leaves the row alone. A workstation without a row is
  // no failure either.
  if (whole && station_row(station()))
    return trade::post_replace(cx_, "STN", {{"po_rej", Value("T")}, {"po_dr", Value("N")}});
  return true;
}

void Desk::pole_rej_jux(int w) {
  // 0 names no warehouse, and 100 would be a target leg for warehouse 0.
  if (w == 0 || w == 100) return;
  if (!StockRegistration(cx_, registration_snapshot(w)).issue_components(pole_akt_)) stop = 1;
}

void Desk::pole_rej_mag(int w, bool issue, double customer) {
  if (w == 0 || w == 100) return;
  StockDocument d = registration_snapshot(w);
  // These two come from the caller, not from a control, and must be in d before StockRegistration
  // receives it.
  d.issue = issue;
  d.customer = customer;
  // What the marking changes, should the posting be undone after it.
  const char* kept_controls[] = {"pole_nr", "pole_rr", "pole_op"};
  const char* kept_vars[] = {"mm_numer",   "mm_rok",     "mm_litera",  "mm_dop",
                             "mm_unia_nr", "mm_unia_rk", "mm_rejestr", "mm_wydruk"};
  // Filled in the order of the name arrays, since the restoring loops pair name and value by
  // index.
  std::vector<Value> controls, vars;
  for (const char* name : kept_controls) controls.push_back(c(name).value);
  for (const char* v : kept_vars) vars.push_back(cx_.vars->get(v));
  StockRegistration registration(cx_, d);
  bool marked = false;
  const bool ok = registration.post(pole_akt_, [&](const PostedNumber& n) {
    // Set before the marking starts, because mark_registered() can return false with controls and
    // variables already changed.
    marked = true;
    return mark_registered(n, !d.target_leg);
  });
  if (ok) return;
  // A posting that failed before calling the marker changed nothing here, so there is nothing to
  // put back.
  if (marked) {
    for (size_t i = 0; i < std::size(kept_controls); ++i) set(kept_controls[i], controls[i]);
    for (size_t i = 0; i < std::size(kept_vars); ++i) cx_.vars->set(kept_vars[i], vars[i]);
  }
  // A failed target leg does not set stop; only the source leg or a plain document does.
  if (!d.target_leg) stop = 1;
}

}  // namespace qel::stock
