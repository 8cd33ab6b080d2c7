/*
 * Loads one CRM task into a RealForm and writes the edited form back. realisation_form reads the
 * task, the client's card and the employee, and pre-fills the comment where a survey or a visit
 * calls for it. save_realisation checks the form and writes the task through write_task; only on
 * Outcome::Done does it go on to the offer record, the ODB card and the SCH bookings. Those later
 * steps do not alter the result, so Realised::Done speaks for the task record alone. Both
 * functions leave kCrm on the task when they succeed.
 */
#include "crm/realise/realisation.h"

#include <algorithm>

#include "crm/records/sibling_tables.h"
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

// Without a dialog service the message is dropped, and the caller has only the returned Realised
// to go by.
void tell(Context& cx, const std::string& msg) {
  if (cx.dialogs) cx.dialogs->tell(msg, "Nic z tego...", 4);
}

// Unknown gives an empty text, so saving an undecided consent blanks the stored one. not_flup does
// not go through here, because its Unknown keeps the former value.
std::string consent_code(Consent c) {
  return c == Consent::Given ? "T" : c == Consent::Refused ? "N" : "";
}

// The survey pre-fill: a "#n#" mark, then the text after "Komentarz: ".
bool survey_prefill(const std::string& tresc, std::string& comment, std::string& code) {
  // Only the first # is looked at, and the mark holds exactly one character: "#3#" passes, "#12#"
  // does not. The size test comes before tresc[hash + 2] so that the index stays inside the text.
  const size_t hash = tresc.find('#');
  if (hash == std::string::npos || hash + 2 >= tresc.size() || tresc[hash + 2] != '#') return false;
  const size_t at = tresc.find("Komentarz:");
  if (at == std::string::npos) return false;  // no comment to take: nothing pre-filled
  // Ten is the length of "Komentarz:", and the offset 1 passes the blank after it. At most 30
  // characters are taken, and the code is the first two of them: "Komentarz: 4a good" gives the
  // comment "4a good" and the code "4a".
  const std::string rest = text::substr(tresc.substr(at + 10), 1, 30);
  comment = rest;
  code = text::left(rest, 2);
  return true;
}

}  // namespace

std::string visit_comment(VisitBox b, DateTime now, const std::string& login) {
  const std::string when = text::ttoc(now) + "   " + login;
  switch (b) {
    case VisitBox::ConfirmTicked:
      return "Wizyta została potwierdzona - " + when;
    case VisitBox::ConfirmCleared:
      return "Wizyta została odwołana - " + when;
    case VisitBox::CancelTicked:
      return "Wizyta została odwołana - " + when + kCr + "Zapis w grafiku usunięto";
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case VisitBox::CancelCleared:
      break;
  }
  return "Wizyta została odwołana - " + when + kCr + "Pozostawiono zapis w grafiku";
}

int mark_bookings(Context& cx, const std::string& key, bool confirm, bool cancel, DateTime now,
                  const std::string& user) {
  // An unset key, or neither flag, means there is nothing to mark, and SCH is not even opened.
  if (!visit_set(key) || (!confirm && !cancel)) return 0;
  store::WorkArea* sch = bookings_area(cx);
  if (!sch) return 0;
  store::Session& s = *cx.session;
  shell::lib::RecordGuard back(s, "SCH");
  const std::string k = text::alltrim(key);
  // Record numbers are gathered first and written afterwards, so the walk in tag 6 is over and its
  // OrderGuard has ended before a booking changes.
  std::vector<uint32_t> hits;
  {
    shell::lib::OrderGuard order(s, *sch, 6);
    if (!order.ok() || !shell::lib::seek_in(s, *sch, Value(k))) return 0;
    // Equal keys stand together in the tag, so the walk ends at the first other key.
    for (; !s.eof("SCH") && text::alltrim(trade::txt(s, "SCH", "wizyta")) == k; s.skip(1, "SCH"))
      hits.push_back(s.recno("SCH"));
  }
  int n = 0;
  for (uint32_t r : hits) {
    s.go(r, "SCH");
    trade::RecordLock lock(s, "SCH");
    // A booking that cannot be locked is passed over and not counted; the rest are still marked.
    if (!lock.held()) continue;
    // When both flags are set, confirm wins.
    const bool ok =
        confirm ? s.replace(
                      "SCH",
                      {{"status", Value("P")}, {"time_pot", Value(now)}, {"user_pot", Value(user)}})
                : s.replace("SCH", {{"time_sks", Value(now)}, {"user_sks", Value(user)}});
    n += ok ? 1 : 0;
  }
  return n;
}

bool realisation_form(Context& cx, uint32_t rec, const std::string& caption, RealForm& f) {
  store::Session& s = *cx.session;
  // Record numbers start at 1, so 0 and numbers past the end of the table are refused before f is
  // touched.
  if (!shell::lib::open_area(s, kCrm) || rec == 0 || rec > s.reccount(kCrm)) return false;
  f = RealForm{};
  f.rec = rec;
  f.caption = caption;
  s.go(rec, kCrm);
  auto txt = [&](const char* n) { return shell::lib::field_text(s, kCrm, n); };
  f.comment = txt("tresc_kon");
  // A jak_in outside 1..5 is drawn to the nearer end (0 gives 1, 9 gives 5), while a poziom
  // outside that range becomes 0, because the form has a none-chosen state for it.
  f.jak_out = std::clamp(static_cast<int>(text::val(txt("jak_in"))), 1, 5);
  const int p = static_cast<int>(text::val(txt("poziom")));
  f.poziom = p >= 1 && p <= 5 ? p : 0;
  f.kategoria = static_cast<int>(trade::num(s, kCrm, "kategoria"));
  for (int i = 0; i < 4; ++i) {
    // klasy counts from 0 but the fields count from 1, so i = 2 reads klasa_3.
    const std::string stored = text::rtrim(txt(("klasa_" + std::to_string(i + 1)).c_str()));
    const std::string listed = shell::services::cnv_kls(cx, stored);
    f.klasy[static_cast<size_t>(i)] = listed.empty() ? stored : text::left(listed, 3);
  }
  f.sub_poz = text::left(shell::services::cnv_nzw(cx, txt("sub_poz")), 2);
  f.employee = trade::num(s, kCrm, "prac_rej");
  std::string comment, code;
  // The pre-fills run after the stored values so that they replace them. The visit text below
  // comes last: it wins over the survey's comment, while the survey's code stays in sub_poz.
  if (survey_prefill(txt("tresc"), comment, code)) {
    f.comment = comment;
    f.sub_poz = code;
  }
  f.wizyta = text::alltrim(txt("wizyta"));
  if (visit_set(f.wizyta) && f.kategoria == 6 && trade::num(s, kCrm, "sub_kat") == 2) {
    f.visit_boxes = f.visit_confirm = true;
    f.comment = visit_comment(VisitBox::ConfirmTicked, cx.clock().now(),
                              text::alltrim(trade::var_text(cx, "has_user")));
  }
  const double client = trade::num(s, kCrm, "kontrahent");
  const ClientCard card = client_card(cx, "O", client);
  // Starts with the task's own value, which stands unless the client's ODB record is found below.
  f.not_flup_kept = text::rtrim(txt("not_flup"));
  if (card.found)
    if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
      shell::lib::RecordGuard back(s, "ODB");
      if (shell::lib::seek_in(s, *odb, Value(text::str(client, 6)), 1))
        f.not_flup_kept = text::rtrim(trade::txt(s, "ODB", "not_flup"));
    }
  // Sets kCrm on the task again, so that no move made during the lookups remains.
  s.go(rec, kCrm);
  f.zgoda = card.zgoda;
  f.zgoda_2 = card.zgoda_2;
  f.not_flup = card.not_flup;
  if (store::WorkArea* prac = shell::lib::open_area(s, "PRAC")) {
    shell::lib::RecordGuard back(s, "PRAC");
    if (shell::lib::seek_in(s, *prac, Value(text::str(f.employee, 6)), 1))
      f.employee_name = person_name(shell::lib::field_text(s, "PRAC", "imie"),
                                    shell::lib::field_text(s, "PRAC", "nazwisko"));
  }
  s.go(rec, kCrm);
  return true;
}

Realised save_realisation(Context& cx, const RealForm& f, uint32_t* offer_rec) {
  if (offer_rec) *offer_rec = 0;
  // Both checks come before any write, so the user can correct the form and save again.
  if (text::alltrim(f.comment).empty()) {
    tell(cx, "Wpisz komentarz...");
    return Realised::NoComment;
  }
  if (f.hand_over && f.employee == 0) {
    tell(cx, "Wskaż pracownika, któremu przekazujesz zadanie...");
    return Realised::NoEmployee;
  }
  store::Session& s = *cx.session;
  const Actor a = actor_of(cx);
  // One moment serves the whole save: the task, the offer, the card and the bookings carry the
  // same time.
  const DateTime m = cx.clock().now();
  // Both are filled inside the callback and read again below, where not_flup goes to the card and
  // decision to the offer record. That code is reached only after Outcome::Done.
  std::string not_flup;
  trade::Fields decision;
  const Outcome o = write_task(cx, f.rec, {"AKT"}, [&](const std::string&) {
    not_flup = f.not_flup == Consent::Given     ? "T"
               : f.not_flup == Consent::Refused ? "N"
                                                : f.not_flup_kept;
    decision = {{"zgoda", Value(consent_code(f.zgoda))},
                {"zgoda_2", Value(consent_code(f.zgoda_2))},
                {"not_flup", Value(not_flup)},
                {"sposob", Value(std::to_string(f.sposob))},
                {"jak_out", Value(std::to_string(f.jak_out))},
                {"poziom", Value(std::to_string(f.poziom))}};
    for (int i = 0; i < 4; ++i)
      decision.push_back(
          {"klasa_" + std::to_string(i + 1), Value(f.klasy[static_cast<size_t>(i)])});
    trade::Fields v = decision;
    v.push_back({"sub_poz", Value(f.sub_poz)});
    // Only categories 2 and 3 take the lost mark; with another category the flag is ignored.
    if (f.lost && (f.kategoria == 2 || f.kategoria == 3)) v.push_back({"sub_kat", Value(-1)});
    if (f.hand_over) {
      // With a.prac 12 and f.employee 34 the last line of the note reads "[12] giver > [34]
      // receiver", with the two names in place. The numbers are formatted six wide, hence the
      // trims.
      const std::string note = f.comment + kCr + kCr + text::ttoc(m) + " - przekazano" + kCr + "[" +
                               text::alltrim(text::str(a.prac, 6)) + "] " + a.name + " > [" +
                               text::alltrim(text::str(f.employee, 6)) + "] " + f.employee_name;
      // A hand-over writes no status, so the task stays in progress under its new employee; the
      // other branch ends it with "OLD".
      v.push_back({"user_akt", Value(a.user)});
      v.push_back({"time_akt", Value(m)});
      v.push_back({"tresc_kon", Value(note)});
      v.push_back({"pracownik", Value(f.employee, 0)});
      v.push_back({"prac_opis", Value(f.employee_name)});
    } else {
      v.push_back({"status", Value("OLD")});
      v.push_back({"user_kon", Value(a.user)});
      v.push_back({"time_kon", Value(m)});
      v.push_back({"tresc_kon", Value(f.comment)});
    }
    for (auto& c : change_stamps(m)) v.push_back(c);
    return v;
  });
  if (o != Outcome::Done) {
    tell(cx, outcome_text(o));
    return o == Outcome::StatusChanged ? Realised::StatusChanged : Realised::Failed;
  }
  store::AreaGuard keep(s);
  const TaskFields task = fields_of(cx, kCrm);
  const double client = task("kontrahent").number();
  if (f.kategoria == 6 && f.offer) {
    // The offer starts from the same decision fields as the task. v is complete before
    // append_blank moves kCrm off the record its values come from.
    trade::Fields v = decision;
    const std::string stamp = stamp_of(m);
    for (const auto& kv : trade::Fields{{"status", Value("OLD")},
                                        {"user_kon", Value(a.user)},
                                        {"time_kon", Value(m)},
                                        {"tresc_kon", Value(f.comment)},
                                        {"tresc", Value(f.comment)},
                                        {"kategoria", Value(3)},
                                        {"sub_kat", Value(0)},
                                        {"kat_opis", Value("sporządzono i wydano ofertę")},
                                        {"pracownik", Value(a.prac, 0)},
                                        {"prac_opis", Value(a.name)},
                                        {"osoba", task("osoba")},
                                        {"tel_osoba", task("tel_osoba")},
                                        {"kontrahent", task("kontrahent")},
                                        {"ktr_opis", task("ktr_opis")},
                                        {"kontr_lok", task("kontr_lok")},
                                        {"typ_kontr", task("typ_kontr")},
                                        {"time_rej", Value(m)},
                                        {"stamp_rej", Value(stamp)},
                                        {"user_rej", Value(a.user)},
                                        {"time_upd", Value(m)},
                                        {"stamp_upd", Value(stamp)},
                                        {"termin", Value(m.date())},
                                        {"termin_g", Value(text::substr(text::ttoc(m), 11, 5))},
                                        {"czas", Value(10)},
                                        {"przeznacz", Value("QEL")}})
      v.push_back(kv);
    // When no record can be added, offer_rec keeps its 0 and the save goes on.
    if (s.append_blank(kCrm)) {
      s.replace(kCrm, v);
      if (offer_rec) *offer_rec = s.recno(kCrm);
      s.unlock(kCrm);
    }
    s.go(f.rec, kCrm);
  }
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    shell::lib::RecordGuard back(s, "ODB");
    if (shell::lib::seek_in(s, *odb, Value(text::str(client, 6)), 1)) {
      const std::string z = consent_code(f.zgoda), z2 = consent_code(f.zgoda_2);
      auto t = [&](const char* n) { return text::alltrim(trade::txt(s, "ODB", n)); };
      // Compared first, so that an unchanged card is neither locked nor given a new time_upd. The
      // trim makes a blank field equal to the empty code of Unknown.
      if (t("zgoda") != z || t("zgoda_2") != z2 || t("not_flup") != not_flup) {
        trade::RecordLock lock(s, "ODB");
        if (lock.held())
          s.replace("ODB", {{"zgoda", Value(z)},
                            {"zgoda_2", Value(z2)},
                            {"not_flup", Value(not_flup)},
                            {"time_upd", Value(m)},
                            {"user_upd", Value(a.user)}});
      }
    }
  }
  mark_bookings(cx, f.wizyta, f.visit_confirm, f.visit_cancel, m, a.user);
  s.go(f.rec, kCrm);
  return Realised::Done;
}

}  // namespace qel::crm
