/*
 * Prepares an EventForm and writes it to the CRM area. event_form fills the form from the clock,
 * the has_prac employee and the client's records, and in mode K then replaces most of that with
 * the current CRM record. save_event takes the form back, asks event_category_text for the
 * category wording and sub_kat, gathers the fields in one list and either appends a record or
 * rewrites the one in rec. The status decides which of three text fields is read on opening and
 * written on saving.
 */
#include "crm/vehicle/sales_event.h"

#include "crm/entry/task_form.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/services/crm_routines.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

std::string t(store::Session& s, const char* alias, const char* f) {
  return text::alltrim(shell::lib::field_text(s, alias, f));
}
// Only a single character counts as a digit: with last 5 and fallback 1, "3" gives 3, while "7",
// "12" and an empty text give 1.
int digit(const std::string& v, int last, int fallback) {
  const int d = v.size() == 1 ? v[0] - '0' : 0;
  return d >= 1 && d <= last ? d : fallback;
}
// A status other than NEW and AKT, an empty one included, leads to tresc_kon.
const char* status_text_field(const std::string& status) {
  return status == "NEW" ? "tresc" : status == "AKT" ? "tresc_akt" : "tresc_kon";
}

}  // namespace

EventForm event_form(Context& cx, const std::string& tpz, double kod, double kod_cent, double tp) {
  EventForm f;
  store::Session& s = *cx.session;
  f.mode = text::alltrim(tpz) == "K" ? 'K' : 'N';
  f.tp = tp;
  f.client = kod;
  f.central = kod_cent;
  const DateTime now = cx.clock().now();
  f.termin = now.date();
  f.termin_g = text::substr(text::ttoc(now), 11, 5);
  f.employee = trade::var_num(cx, "has_prac");
  f.for_me = f.employee != 0;
  if (f.for_me)
    f.employee_name =
        person_name(trade::var_text(cx, "has_imie"), trade::var_text(cx, "has_nazwisko"));
  // Our card: surname nazwa_1, first name nazwa_2; the second contact is the first person in KNTK.
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    shell::lib::RecordGuard back(s, "ODB");
    if (kod != 0 && shell::lib::seek_in(s, *odb, Value(text::str(kod, 6)), 1))
      f.client_name = t(s, "ODB", "nazwa_1") + " " + t(s, "ODB", "nazwa_2");
  }
  if (store::WorkArea* kntk = shell::lib::open_area(s, "KNTK")) {
    shell::lib::RecordGuard back(s, "KNTK");
    if (kod != 0 && shell::lib::seek_in(s, *kntk, Value("O" + text::str(kod, 6)), 1)) {
      f.osoba = t(s, "KNTK", "imie") + " " + t(s, "KNTK", "nazwisko");
      f.tel = t(s, "KNTK", "telefon") + "; " + t(s, "KNTK", "komorka");
    }
  }
  f.done = done_by_due(cx, f.termin, f.termin_g);
  // With no current CRM record a K form goes back with rec 0, which save_event answers with
  // Failed.
  if (f.mode != 'K' || !shell::lib::open_area(s, kCrm) || s.eof(kCrm)) return f;
  // A correction starts from what the record holds.
  f.rec = s.recno(kCrm);
  auto txt = [&](const char* n) { return t(s, kCrm, n); };
  f.loaded_status = txt("status");
  f.old_text = shell::lib::field_text(s, kCrm, status_text_field(f.loaded_status));
  f.kategoria = static_cast<int>(trade::num(s, kCrm, "kategoria"));
  if (f.kategoria < 1 || f.kategoria > 12) f.kategoria = 2;
  const int sub = static_cast<int>(trade::num(s, kCrm, "sub_kat"));
  // sub_kat depends on the category: in 2 it is the contact kind, in 3 a 1 marks a completion, and
  // -1 stands for a lost contact in either. So category 2 with 7 gives contact_kind 7, and 2 with
  // -1 gives kind 0 with lost set.
  f.contact_kind = f.kategoria == 2 && sub >= 1 && sub <= 15 ? sub : 0;
  // A -1 has replaced whatever sub_kat would have said, so a lost offer opens as a completion.
  f.uzupelnienie = f.kategoria == 3 ? sub == 1 || sub == -1 : true;
  f.lost = sub == -1;
  f.termin = trade::val(s, kCrm, "termin").date();
  f.termin_g = txt("termin_g");
  f.czas = static_cast<int>(trade::num(s, kCrm, "czas"));
  f.priorytet = digit(txt("priorytet"), 5, 1);
  f.dotyczy = digit(txt("dotyczy"), 4, 1);
  f.sposob = digit(txt(f.kategoria == 5 ? "jak_in" : "jak_out"), 5, 1);
  for (size_t i = 0; i < 4; ++i) f.klasy[i] = txt(("klasa_" + std::to_string(i + 1)).c_str());
  f.kontr_kat = txt("kontr_kat");
  f.osoba = txt("osoba");
  f.tel = txt("tel_osoba");
  f.vehicle = trade::num(s, kCrm, "zlecenie");
  const double prac = trade::num(s, kCrm, "pracownik");
  // employee still holds has_prac here, so this tests whether the record is the user's own. A
  // record with pracownik 0 opens with employee 0, which save_event refuses until someone is
  // chosen.
  f.for_me = prac == f.employee && prac != 0;
  if (!f.for_me) {
    f.employee = prac;
    f.employee_name = txt("prac_opis");
  }
  f.done = f.loaded_status == "OLD";
  return f;
}

std::string event_category_text(Context& cx, const EventForm& f, int* sub_kat) {
  int sub = 0;
  std::string opis = shell::services::fun_crmk(cx, f.kategoria);
  if (f.kategoria == 2) {
    sub = f.contact_kind;
    opis =
        "kontakt - " + (sub ? trade::var_text(cx, "kt_kat" + std::to_string(sub)) : std::string());
  }
  if (f.kategoria == 3 && f.uzupelnienie) {
    sub = 1;
    opis = "oferta - uzupełnienie";
  }
  // This comes last because it overrides the number but not the wording: category 2, kind 4, lost
  // and done gives sub -1 with the text still naming kind 4.
  if ((f.kategoria == 2 || f.kategoria == 3) && f.lost && f.done) sub = -1;
  if (sub_kat) *sub_kat = sub;
  return opis;
}

EventSaved save_event(Context& cx, EventForm& f) {
  // Either way of assigning needs a number other than 0: has_prac for the user, employee for
  // someone else.
  if ((f.for_me && trade::var_num(cx, "has_prac") == 0) || (!f.for_me && f.employee == 0)) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie możesz zapisać zadania, bez określenia osoby odpowiedzialnej...",
                       "Nic z tego...", 4);
    return EventSaved::NoEmployee;
  }
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kCrm)) return EventSaved::Failed;
  const Actor a = actor_of(cx);
  const DateTime now = cx.clock().now();
  const std::string stamp = stamp_of(now);
  std::string body = f.text;
  const std::string span = span_line(due_start(f.termin, f.termin_g), f.czas);
  // The span line goes above the text, also in a correction, where corrected_text gets both as the
  // new part.
  if (!span.empty()) body = span + kCr + body;
  int sub = 0;
  const std::string kat_opis = event_category_text(cx, f, &sub);
  // These fields are written in both modes. Only one of jak_in and jak_out is set, by category; in
  // a correction the other keeps what the record has.
  trade::Fields v{{"osoba", Value(f.osoba)},
                  {"tel_osoba", Value(f.tel)},
                  {"kontr_kat", Value(f.kontr_kat)},
                  {"termin", Value(f.termin)},
                  {"termin_g", Value(text::left(f.termin_g, 5))},
                  {"czas", Value(f.czas)},
                  {"przeznacz", Value("YOP")},
                  {"pracownik", Value(f.for_me ? a.prac : f.employee, 0)},
                  {"prac_opis", Value(f.for_me ? a.name : f.employee_name)},
                  {"kategoria", Value(f.kategoria)},
                  {"kat_opis", Value(kat_opis)},
                  {"sub_kat", Value(sub)},
                  {"priorytet", Value(std::to_string(f.priorytet))},
                  {"dotyczy", Value(std::to_string(f.dotyczy))},
                  {f.kategoria == 5 ? "jak_in" : "jak_out", Value(std::to_string(f.sposob))}};
  for (size_t i = 0; i < 4; ++i)
    v.push_back({"klasa_" + std::to_string(i + 1), Value(text::left(f.klasy[i], 3))});
  std::string status;
  if (f.mode == 'K') {
    if (f.rec == 0 || f.rec > s.reccount(kCrm)) return EventSaved::Failed;
    s.go(f.rec, kCrm);
    // A correction keeps the status the record has now; the done mark does not close it, though it
    // still counts for sub_kat.
    status = t(s, kCrm, "status");
    v.push_back({"user_upd", Value(a.user)});
    v.push_back({"time_upd", Value(now)});
    v.push_back({"stamp_upd", Value(stamp)});
    v.push_back({"prac_upd", Value(a.prac, 0)});
  } else {
    status = f.done ? "OLD" : "NEW";
    for (const auto& kv :
         trade::Fields{{"time_rej", Value(now)},
                       {"stamp_rej", Value(stamp)},
                       {"user_rej", Value(a.user)},
                       {"prac_rej", Value(a.prac, 0)},
                       {"time_upd", Value(now)},
                       {"stamp_upd", Value(stamp)},
                       {"kontrahent", Value(f.client, 0)},
                       {"ktr_opis", Value(f.client_name.empty() ? std::string() : f.client_name)},
                       {"kontr_lok", Value(f.client, 0)},
                       {"system", Value("YOP")},
                       {"kontr_cen", Value(f.central, 0)},
                       {"status", Value(status)},
                       {"typ_kontr", Value("O")}})
      v.push_back(kv);
    if (f.done) {
      v.push_back({"time_kon", Value(now)});
      v.push_back({"user_kon", Value(a.user)});
    }
  }
  // The vehicle description ends up first, above the span line, with an empty line between.
  if (status == "NEW" && f.kategoria == 6 && f.mode != 'K')
    body = text::alltrim(f.vehicle_desc) + kCr + kCr + body;
  const std::string field = status_text_field(status);
  if (f.mode == 'K' && !text::alltrim(f.old_text).empty())
    body = corrected_text(f.old_text, now, a.name, body);
  v.push_back({field, Value(body)});
  if (status == "AKT") v.push_back({"prac_akt", Value(a.prac, 0)});
  if (status != "NEW" && status != "AKT") v.push_back({"prac_kon", Value(a.prac, 0)});
  store::AreaGuard keep(s);
  bool ok = false;
  if (f.mode == 'K') {
    trade::RecordLock lock(s, kCrm);
    // Without the lock replace is not called and the save reports Failed.
    ok = lock.held() && s.replace(kCrm, v);
  } else {
    // The blank record has to exist before replace can fill it, and recno then gives its number.
    ok = s.append_blank(kCrm) && s.replace(kCrm, v);
    f.rec = s.recno(kCrm);
    s.unlock(kCrm);
  }
  if (!ok) return EventSaved::Failed;
  s.flush();
  // Cleared so that the window has no resignation value left to pass to crm_esc.
  f.tp = 0;
  return EventSaved::Done;
}

}  // namespace qel::crm
