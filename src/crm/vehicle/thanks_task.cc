/*
 * Turns a contract row of CRM into a ThanksForm and a ThanksForm into a new CRM row. The form is
 * all the two halves share: thanks_form() fills it, the caller may change it, and save_thanks()
 * checks the codes before it appends anything. The names stored with the task are looked up again
 * by code on saving, so the form's description and employee_name serve display only and a changed
 * code cannot be stored with an old name.
 */
#include "crm/vehicle/thanks_task.h"

#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

std::string t(store::Session& s, const char* alias, const char* f) {
  return text::alltrim(shell::lib::field_text(s, alias, f));
}

// Our customer card holds the sibling side's surname in nazwa_1 and the
// first name in nazwa_2.
std::string client_name(store::Session& s, double client) {
  // Both failure exits give a single space, the same text as a card with two blank names, so a
  // caller cannot tell a missing customer from a nameless one.
  store::WorkArea* odb = shell::lib::open_area(s, "ODB");
  if (!odb) return " ";
  shell::lib::RecordGuard back(s, "ODB");
  if (!shell::lib::seek_in(s, *odb, Value(text::str(client, 6)), 1)) return " ";
  return t(s, "ODB", "nazwa_1") + " " + t(s, "ODB", "nazwa_2");
}

// Writes the two names only when it returns true. For code 0, a PRAC that does not open or an
// unknown code they keep what the caller had, which is empty strings for both callers here.
bool employee(store::Session& s, double code, std::string& imie, std::string& nazwisko) {
  store::WorkArea* prac = shell::lib::open_area(s, "PRAC");
  if (!prac || code == 0) return false;
  shell::lib::RecordGuard back(s, "PRAC");
  if (!shell::lib::seek_in(s, *prac, Value(text::str(code, 6)), 1)) return false;
  imie = t(s, "PRAC", "imie");
  nazwisko = t(s, "PRAC", "nazwisko");
  return true;
}

}  // namespace

// A record number of 0 or past the end of CRM gives the default form: the text and 09:00 are set
// but the codes are 0, so save_thanks() refuses it. Otherwise CRM is moved to `rek` and every
// trade:: read below depends on that row being current.
ThanksForm thanks_form(Context& cx, uint32_t rek) {
  ThanksForm f;
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kCrm) || rek == 0 || rek > s.reccount(kCrm)) return f;
  s.go(rek, kCrm);
  f.client = trade::num(s, kCrm, "kontrahent");
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    shell::lib::RecordGuard back(s, "ODB");
    // The customer is sought by the code written six characters wide. Without a card the
    // description stays empty while the client code is kept. The first CR matters: the window
    // takes the text before it as the caption for the contact picker.
    if (shell::lib::seek_in(s, *odb, Value(text::str(f.client, 6)), 1))
      f.description = t(s, "ODB", "nazwa_1") + " " + t(s, "ODB", "nazwa_2") + kCr +
                      t(s, "ODB", "nazwa_3") + " " + t(s, "ODB", "nazwa_4") + kCr +
                      t(s, "ODB", "nip");
  }
  f.osoba = text::rtrim(t(s, kCrm, "osoba"));
  f.tel_osoba = text::rtrim(t(s, kCrm, "tel_osoba"));
  f.vehicle = trade::num(s, kCrm, "zlecenie");
  f.employee = trade::num(s, kCrm, "pracownik");
  std::string imie, nazwisko;
  if (employee(s, f.employee, imie, nazwisko)) f.employee_name = imie + kCr + nazwisko;
  for (size_t i = 0; i < 4; ++i)
    f.klasy[i] = text::rtrim(trade::txt(s, kCrm, ("klasa_" + std::to_string(i + 1)).c_str()));
  const Date due = trade::val(s, kCrm, "termin").date();
  // A due date of 28 March proposes 4 April. An empty date is passed on as it is, so no week is
  // added to nothing.
  f.termin = due.empty() ? due : due.plus_days(7);
  return f;
}

ThanksSaved save_thanks(Context& cx, const ThanksForm& f, uint32_t* rec) {
  if (f.client == 0 || f.employee == 0 || f.vehicle == 0) {
    if (cx.dialogs)
      cx.dialogs->tell("Dane niekompletne, rejestracja nie ma sensu...", "Nic  z tego....", 4);
    return ThanksSaved::Incomplete;
  }
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kCrm)) return ThanksSaved::Failed;
  std::string imie, nazwisko;
  // The result is not tested: an employee code without a PRAC row leaves both names empty, and
  // prac_opis becomes a single space.
  employee(s, f.employee, imie, nazwisko);
  // One clock reading serves both the registration and the update fields, so a new task has equal
  // times and stamps in the two pairs.
  const DateTime m = cx.clock().now();
  const Actor a = actor_of(cx);
  const std::string stamp = stamp_of(m);
  trade::Fields v{{"time_rej", Value(m)},
                  {"stamp_rej", Value(stamp)},
                  {"user_rej", Value(a.user)},
                  {"prac_rej", Value(a.prac, 0)},
                  {"time_upd", Value(m)},
                  {"stamp_upd", Value(stamp)},
                  {"kontrahent", Value(f.client, 0)},
                  {"ktr_opis", Value(client_name(s, f.client))},
                  {"kontr_lok", Value(f.client, 0)},
                  {"system", Value("YOP")},
                  {"kontr_cen", Value(f.central, 0)},
                  {"status", Value("NEW")},
                  {"typ_kontr", Value("O")},
                  {"osoba", Value(f.osoba)},
                  {"tel_osoba", Value(f.tel_osoba)},
                  {"tresc", Value(f.text)},
                  {"termin", Value(f.termin)},
                  {"termin_g", Value(f.termin_g)},
                  {"czas", Value(15)},
                  {"przeznacz", Value("YOP")},
                  {"pracownik", Value(f.employee, 0)},
                  {"prac_opis", Value(nazwisko + " " + imie)},
                  {"kategoria", Value(2)},
                  {"sub_kat", Value(14)},
                  {"kat_opis", Value("Kontakt, podziękow. za zamów.")},
                  {"priorytet", Value("3")},
                  {"dotyczy", Value("1")},
                  {"jak_out", Value("3")},
                  {"zlecenie", Value(f.vehicle, 0)}};
  // Fills klasa_1 to klasa_4 from indexes 0 to 3, each cut to three characters.
  for (size_t i = 0; i < 4; ++i)
    v.push_back({"klasa_" + std::to_string(i + 1), Value(text::left(f.klasy[i], 3))});
  store::AreaGuard keep(s);
  if (!s.append_blank(kCrm)) return ThanksSaved::Failed;
  const bool ok = s.replace(kCrm, v);
  // Set as soon as the row exists, so after a failed replace the caller gets Failed together with
  // the number of the appended row. The unlock and flush run in both cases.
  if (rec) *rec = s.recno(kCrm);
  s.unlock(kCrm);
  s.flush();
  return ok ? ThanksSaved::Done : ThanksSaved::Failed;
}

}  // namespace qel::crm
