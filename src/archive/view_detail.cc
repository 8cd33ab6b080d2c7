/*
 * Turns the current ROB row into values ready for display, guards and writes the remarks of a
 * register entry, and maps ticks and a price choice to print settings. DocumentView's fields
 * supply the record number, the buyer and the correction mark. The two dialogs launched here,
 * tak_nie and get_ktnt, exchange data through glob_ variables, so those are set before the launch
 * and read after it.
 */
#include "archive/view_detail.h"

#include "archive/pok_dok.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/not_built.h"
#include "shell/users/tak_nie_window.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;

using trade::num;
using trade::txt;
using trade::val;

LineDetail line_detail(Context& cx, const DocumentView& v) {
  store::Session& s = *cx.session;
  LineDetail d;
  if (!trade::is_open(s, "ROB") || s.eof("ROB")) return d;
  d.ind = text::str(num(s, "ROB", "indeks"), 8, 0);
  d.naz = text::alltrim(txt(s, "ROB", "nazwa"));
  d.kdp = text::alltrim(txt(s, "ROB", "kod_prod"));
  d.jm = text::alltrim(txt(s, "ROB", "jedn_miary"));
  // A correction is recognised by a non-empty pole_kor. Its old quantity is shown with the sign
  // turned, so an ilosc of -5 gives il = 5, while the new side comes from the n_ fields.
  const bool correction = !v.fields().pole_kor.empty();
  d.il = correction ? -num(s, "ROB", "ilosc") : num(s, "ROB", "ilosc");
  d.cr = num(s, "ROB", "cenar");
  d.ct = num(s, "ROB", "cenat");
  d.vt = num(s, "ROB", "vat");
  if (correction) {
    d.il2 = num(s, "ROB", "n_ilosc");
    d.cr2 = num(s, "ROB", "n_cenar");
    d.ct2 = num(s, "ROB", "n_cenat");
    d.vt2 = num(s, "ROB", "n_vat");
  } else {
    // Without a correction both sides hold the same figures, so a reader of the new side needs no
    // separate case.
    d.il2 = d.il;
    d.cr2 = d.cr;
    d.ct2 = d.ct;
    d.vt2 = d.vt;
  }
  d.knot = text::alltrim(txt(s, "ROB", "kontr_kat"));
  const Date kd = val(s, "ROB", "kontr_dt").date();
  d.knot_dt = kd.empty() ? "" : text::dtoc(kd);
  d.knot_nr = num(s, "ROB", "kontr_nr");
  d.rekord = num(s, "ROB", "rekord");
  return d;
}

bool unlock_remarks(Context& cx) {
  const std::string st = trade::var_text(cx, "has_status");
  if (st.find('A') == std::string::npos || st.find('O') == std::string::npos) return false;
  if (!cx.dialogs->ask_yes_no("Czy na pewno chcesz zmienić uwagi?!",
                              "ROBISZ COŚ BARDZO GŁUPIEGO!!!"))
    return false;
  // Cleared before the code window runs, so that a yes left by an earlier use cannot unlock the
  // box.
  trade::set_var(cx, "glob_tak", Value(false));
  shell::lib::run_or_tell(cx, "tak_nie",
                          {Value("Zmiana uwag"), Value(shell::users::confirmation_code(
                                                     cx, shell::users::Guard::Corrections))});
  return trade::var_flag(cx, "glob_tak");
}

bool store_remarks(Context& cx, const DocumentView& v, const std::string& text) {
  store::Session& s = *cx.session;
  // Record number 0 means there is no entry to write to.
  if (v.fields().pole_rek == 0) return false;
  KeepPlace keep(s, "REJ");
  s.go(v.fields().pole_rek, "REJ");
  trade::RecordLock lock(s, "REJ");
  return lock.held() && s.replace("REJ", {{"uwagi", Value(text)}});
}

std::optional<std::string> pick_contact(Context& cx, const DocumentView& v,
                                        const std::string& odbiera) {
  const double buyer = v.fields().nabywca;
  // Buyer codes 0 and 9999 are refused, as no contacts can be looked up for them.
  if (buyer == 0 || buyer == 9999) {
    cx.dialogs->tell("Najpierw wskaż kontrahenta, dopiero potem osobę do kontaktów...",
                     "Nic z tego...", 4);
    return std::nullopt;
  }
  trade::set_var(cx, "glob_nazwa_1", Value(odbiera));
  trade::set_var(cx, "glob_nazwa_2", Value(""));
  trade::set_var(cx, "glob_tel", Value(""));
  shell::lib::run_or_tell(cx, "get_ktnt",
                          {Value("O"), Value(buyer, 0), Value(text::alltrim(v.fields().info))});
  return text::alltrim(trade::var_text(cx, "glob_nazwa_2")) + "  " +
         text::alltrim(trade::var_text(cx, "glob_nazwa_1"));
}

PrintOptions print_options(bool det_ticked, bool wz_ticked, int price_choice) {
  PrintOptions o;
  o.bez_cen = det_ticked;
  o.brut_dr = !det_ticked;
  o.wz = wz_ticked;
  // Choice 1 gives "Z", 2 gives "R", and another number an empty string, which replaces the
  // struct's default "Z".
  o.tp_cen = price_choice == 1 ? "Z" : price_choice == 2 ? "R" : "";
  return o;
}

}  // namespace qel::archive
