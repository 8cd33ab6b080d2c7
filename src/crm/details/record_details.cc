/*
 * Reads and writes single records of the CRM area, looking up names in KODY, clients in ODB and
 * service orders in ZLC. The reading side selects the record, gathers its fields and returns
 * finished texts. The writing functions pass write_task a list of statuses and a callback that
 * returns the fields to store, with the change stamps appended. They count as successful only when
 * the outcome is Done. The permission checks test a letter in has_status or compare the record's
 * author with has_user.
 */
#include "crm/details/record_details.h"

#include "crm/records/task_ops.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// The rights are single letters in one text, so the test is a case-sensitive search at any
// position: with has_status "AD", 'D' is found and 'd' is not.
bool has_right(Context& cx, char r) {
  return trade::var_text(cx, "has_status").find(r) != std::string::npos;
}

// Edits that do not depend on the state of the task pass this list, which includes deleted records
// and a blank status. delete_record passes a shorter list of its own.
const std::vector<std::string> kAny = {"NEW", "AKT", "OLD", "DEL", ""};

// An empty stamp gives an empty text, so the caller prints only the name.
std::string moment(store::Session& s, const char* f) {
  const DateTime t = trade::val(s, kCrm, f).datetime();
  return t.empty() ? std::string() : text::ttoc(t);
}

}  // namespace

// KODY is searched by a key of exactly four characters: a login "AB" is trimmed and then padded to
// "AB" plus two spaces. A blank login is refused before the search, as its key would be four
// spaces.
std::string login_name(Context& cx, const std::string& login) {
  store::Session& s = *cx.session;
  store::WorkArea* kody = shell::lib::open_area(s, "KODY");
  if (!kody || text::alltrim(login).empty()) return {};
  shell::lib::RecordGuard back(s, "KODY");
  if (!shell::lib::seek_in(s, *kody, Value(text::pad_right(text::alltrim(login), 4)), 1)) return {};
  return text::alltrim(trade::txt(s, "KODY", "imie")) + " " +
         text::alltrim(trade::txt(s, "KODY", "nazwisko"));
}

DetailsText details_of(Context& cx, uint32_t rec) {
  DetailsText d;
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kCrm) || rec == 0 || rec > s.reccount(kCrm)) return d;
  s.go(rec, kCrm);
  auto t = [&](const char* f) { return text::alltrim(shell::lib::field_text(s, kCrm, f)); };
  const double client = trade::num(s, kCrm, "kontrahent");
  d.client = "???";
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    shell::lib::RecordGuard back(s, "ODB");
    if (shell::lib::seek_in(s, *odb, Value(text::str(client, 6)), 1)) {
      auto o = [&](const char* f) { return text::alltrim(trade::txt(s, "ODB", f)); };
      d.client = o("nazwa_1") + "\r" + o("nazwa_2") + "\r" + o("nazwa_3") + "\r" + o("nazwa_4") +
                 "\rNIP: " + o("nip");
    }
  }
  // The registration line is written even when its user is blank; the later steps appear only when
  // their user field is filled.
  d.history = "Rejestrował: " + login_name(cx, t("user_rej")) + " " + moment(s, "time_rej");
  struct Step {
    const char *user, *time, *label;
  };
  for (const Step& st :
       {Step{"user_upd", "time_upd", "Korygował: "},
        Step{"user_akt", "time_akt", "Pobrał do realizacji: "},
        Step{"user_kon", "time_kon", "Zakończył: "}, Step{"user_del", "time_del", "Skasował: "}})
    if (!t(st.user).empty()) {
      const std::string who = login_name(cx, t(st.user));
      // The name lookup works in another area, so the task is selected again before its time field
      // is read.
      s.go(rec, kCrm);
      d.history += "\r" + std::string(st.label) + who + " " + moment(s, st.time);
    }
  s.go(rec, kCrm);
  const double sub = trade::num(s, kCrm, "sub_kat");
  d.category = text::alltrim(text::str(trade::num(s, kCrm, "kategoria"))) +
               (sub != 0 ? "-" + text::alltrim(text::str(sub)) : std::string());
  const double order = trade::num(s, kCrm, "zlecenie");
  if (order > 0) d.order_label = "Zlecenie: " + text::alltrim(text::str(order));
  return d;
}

// Contact fields are stored only if `contacts` is set and the task has an order number. The result
// speaks for the task alone: the copy to ZLC is made afterwards, when the order is found and its
// lock is held.
bool save_details(Context& cx, uint32_t rec, const DetailsEdit& e) {
  store::Session& s = *cx.session;
  double order = 0;
  const Outcome o = write_task(cx, rec, kAny, [&](const std::string&) {
    trade::Fields f{{"komentarz", Value(e.komentarz)}, {"tresc_kon", Value(e.tresc_kon)}};
    // The order number is taken inside the callback, from the record being written, and kept for
    // the ZLC step below.
    order = trade::num(s, kCrm, "zlecenie");
    if (e.contacts && order != 0) {
      f.push_back({"osoba", Value(e.osoba)});
      f.push_back({"tel_osoba", Value(e.tel_osoba)});
      f.push_back({"em_osoba", Value(e.em_osoba)});
    }
    for (auto& c : change_stamps(cx.clock().now())) f.push_back(c);
    return f;
  });
  if (o != Outcome::Done) return false;
  if (e.contacts && order != 0)
    if (store::WorkArea* zlc = shell::lib::open_area(s, "ZLC")) {
      store::AreaGuard keep(s);
      shell::lib::RecordGuard back(s, "ZLC");
      if (shell::lib::seek_in(s, *zlc, Value(text::str(order, 6)), 2)) {
        trade::RecordLock lock(s, "ZLC");
        if (lock.held())
          s.replace("ZLC", {{"osoba", Value(e.osoba)},
                            {"tel_osoba", Value(e.tel_osoba)},
                            {"em_osoba", Value(e.em_osoba)}});
      }
    }
  return true;
}

// Unlike save_details, this stores the person and phone whatever the order number is, and does not
// touch ZLC.
bool save_contact(Context& cx, uint32_t rec, const std::string& osoba, const std::string& tel) {
  return write_task(cx, rec, kAny, [&](const std::string&) {
           trade::Fields f{{"osoba", Value(osoba)}, {"tel_osoba", Value(tel)}};
           for (auto& c : change_stamps(cx.clock().now())) f.push_back(c);
           return f;
         }) == Outcome::Done;
}

bool save_survey(Context& cx, uint32_t rec, int choice) {
  if (!has_right(cx, 'D')) return false;
  static const char* codes[] = {"N", "T", "X", ""};
  // Choices count from 1: 3 gives codes[2], "X". A choice outside 1..4 clears the field, just as 4
  // does.
  const char* code = choice >= 1 && choice <= 4 ? codes[choice - 1] : "";
  return write_task(cx, rec, kAny, [&](const std::string&) {
           trade::Fields f{{"not_flup", Value(code)}};
           for (auto& c : change_stamps(cx.clock().now())) f.push_back(c);
           return f;
         }) == Outcome::Done;
}

bool may_delete(Context& cx, uint32_t rec) {
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kCrm) || rec == 0 || rec > s.reccount(kCrm)) return false;
  if (has_right(cx, 'D')) return true;
  shell::lib::RecordGuard back(s, kCrm);
  s.go(rec, kCrm);
  const std::string author = text::alltrim(trade::txt(s, kCrm, "user_rej"));
  // A blank author matches nobody, not even a session whose has_user is blank.
  return !author.empty() && author == text::alltrim(trade::var_text(cx, "has_user"));
}

// The permission is checked here again, so a caller need not have asked first. The deleter also
// goes into user_upd, which makes details_of show a "Korygował" line next to "Skasował".
bool delete_record(Context& cx, uint32_t rec) {
  if (!may_delete(cx, rec)) return false;
  const Actor a = actor_of(cx);
  // One moment serves both time_del and the change stamps, so they cannot differ.
  const DateTime now = cx.clock().now();
  return write_task(cx, rec, {"NEW", "AKT", "OLD", ""}, [&](const std::string&) {
           trade::Fields f{{"status", Value("DEL")},
                           {"time_del", Value(now)},
                           {"user_del", Value(a.user)},
                           {"user_upd", Value(a.user)}};
           for (auto& c : change_stamps(now)) f.push_back(c);
           return f;
         }) == Outcome::Done;
}

// Only answers the question and writes nothing; the right is tested first, before the area is
// opened.
bool may_restore(Context& cx, uint32_t rec) {
  store::Session& s = *cx.session;
  if (!has_right(cx, 'D') || !shell::lib::open_area(s, kCrm) || rec == 0 || rec > s.reccount(kCrm))
    return false;
  shell::lib::RecordGuard back(s, kCrm);
  s.go(rec, kCrm);
  return text::alltrim(trade::txt(s, kCrm, "status")) == "DEL";
}

}  // namespace qel::crm
