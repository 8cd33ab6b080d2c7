/*
 * Changes a CRM task's status or texts by handing write_task the statuses it may start from and a
 * callback that builds the new field values. The callback runs after the record is locked, re-read
 * and found in an allowed status, so a refused operation writes nothing. A deletion goes on to a
 * second, separate write: the time_prev moment taken from the deleted task leads to its
 * predecessor, which returns from OLD to AKT. Tasks are thus chained by moments (time_prev,
 * time_next) and not by record numbers.
 */
#include "crm/records/task_ops.h"

#include <algorithm>

#include "crm/records/order_keep.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"

namespace qel::crm {

namespace {

std::string status_now(store::Session& s) {
  return text::alltrim(trade::txt(s, kCrm, "status"));
}

// The due date and time of the current record as a moment.
DateTime due_moment(store::Session& s) {
  // termin holds the day and termin_g the hour as text. The minutes are read from offset 3, past
  // the separator, so "14:30" gives 14 and 30, that is 870 minutes or 52,200,000 ms. Values out of
  // range are clamped to 23 and 59, and an empty day gives an empty moment whatever the hour says.
  const Date d = trade::val(s, kCrm, "termin").date();
  const std::string hm = trade::txt(s, kCrm, "termin_g");
  const int h = static_cast<int>(text::val(text::substr(hm, 0, 2)));
  const int m = static_cast<int>(text::val(text::substr(hm, 3, 2)));
  if (d.empty()) return {};
  return DateTime(d, (std::clamp(h, 0, 23) * 60 + std::clamp(m, 0, 59)) * 60000);
}

}  // namespace

Actor actor_of(Context& cx) {
  return {text::alltrim(trade::var_text(cx, "has_user")), trade::var_num(cx, "has_prac"),
          person_name(trade::var_text(cx, "has_imie"), trade::var_text(cx, "has_nazwisko"))};
}

std::string outcome_text(Outcome o) {
  switch (o) {
    case Outcome::Done:
      return {};
    case Outcome::StatusChanged:
      return "Zadanie zmieniło status na innym stanowisku - nic nie zapisano...";
    case Outcome::Locked:
      return "Zadanie jest właśnie zmieniane na innym stanowisku - nic nie zapisano...";
    case Outcome::Missing:
      return "Nie ma takiego zadania - nic nie zapisano...";
  }
  return {};
}

// Both stamps come from the same `now`, so the moment and its 14-digit text agree. The callers
// take `now` once and pass it on for the same reason.
trade::Fields change_stamps(DateTime now) {
  return {{"time_upd", Value(now)}, {"stamp_upd", Value(stamp_of(now))}};
}

// The status is trimmed first, so a blank-padded field value matches too. Any status besides NEW
// and AKT falls through to tresc_kon, DEL included.
const char* text_field_of(std::string_view status) {
  const std::string st = text::alltrim(status);
  if (st == "NEW") return "tresc";
  if (st == "AKT") return "tresc_akt";
  return "tresc_kon";
}

Outcome write_task(Context& cx, uint32_t rec, const std::vector<std::string>& from,
                   const std::function<trade::Fields(const std::string& status)>& values) {
  if (!cx.session) return Outcome::Missing;
  store::Session& s = *cx.session;
  // A record number of 0 or one past the end of the table ends as Missing before the record
  // pointer is moved.
  if (!shell::lib::open_area(s, kCrm) || rec == 0 || rec > s.reccount(kCrm))
    return Outcome::Missing;
  store::AreaGuard keep(s);
  if (!s.go(rec, kCrm)) return Outcome::Missing;
  trade::RecordLock lock(s, kCrm);
  if (!lock.held()) return Outcome::Locked;
  // The re-read has to come after the lock and before the status test. If two stations take the
  // same NEW task, the one that gets the lock second reads AKT here and leaves with StatusChanged.
  // Testing before the lock would let both of them write.
  s.refresh_record(kCrm);
  const std::string st = status_now(s);
  if (std::find(from.begin(), from.end(), st) == from.end()) return Outcome::StatusChanged;
  // The callback sees CRM standing on the locked, freshly read record, so it can read old field
  // values from it. It finishes before write_task returns, which is why callers may capture their
  // locals by reference.
  const trade::Fields f = values(st);
  // An empty field list means there is nothing to change: the write is skipped and the outcome is
  // still Done. A failed replace is reported as Locked.
  if (!f.empty() && !s.replace(kCrm, f)) return Outcome::Locked;
  return Outcome::Done;
}

Outcome take_task(Context& cx, uint32_t rec, const std::string& comment, DateTime now) {
  const Actor a = actor_of(cx);
  return write_task(cx, rec, {"NEW"}, [&](const std::string&) {
    trade::Fields f{{"status", Value("AKT")},
                    {"user_akt", Value(a.user)},
                    {"time_akt", Value(now)},
                    {"tresc_akt", Value(comment)}};
    for (auto& v : change_stamps(now)) f.push_back(v);
    return f;
  });
}

// The search key is the moment as ttoc text, so it must be formed just as order 10 forms its keys.
// The result 0 can stand for "none" because write_task does not accept it as a record number.
uint32_t predecessor_of(Context& cx, DateTime link) {
  if (link.empty() || !cx.session) return 0;
  store::Session& s = *cx.session;
  OrderKeep order(s, kCrm, 10);
  if (!order.ok() || !s.seek(*order.area(), Value(text::ttoc(link)))) return 0;
  return s.recno(kCrm);
}

Outcome restore_predecessor(Context& cx, DateTime link, DateTime now) {
  const uint32_t p = predecessor_of(cx, link);
  if (!p) return Outcome::Missing;
  const Actor a = actor_of(cx);
  store::Session& s = *cx.session;
  shell::lib::RecordGuard back(s, kCrm);
  return write_task(cx, p, {"OLD"}, [&](const std::string&) {
    // The former employee is read before the write replaces it. If employee 12 restores a task of
    // employee 7, pracownik becomes 12 and the text notes number 7; if the task was already 12's,
    // pracownik is left out of the write and the note carries the name.
    const double was = trade::num(s, kCrm, "pracownik");
    const bool other = was != a.prac;
    trade::Fields f{{"status", Value("AKT")},
                    {"time_akt", Value(now)},
                    {"user_akt", Value(a.user)},
                    {"prac_akt", Value(a.prac, 0)},
                    {"tresc_akt", Value(restored_text(trade::txt(s, kCrm, "tresc_akt"), now, a.name,
                                                      was, other))}};
    if (other) f.push_back({"pracownik", Value(a.prac, 0)});
    return f;
  });
}

Outcome delete_task(Context& cx, uint32_t rec, DateTime now, bool* restored,
                    const std::vector<std::string>& from) {
  const Actor a = actor_of(cx);
  DateTime link;
  const Outcome o = write_task(cx, rec, from, [&](const std::string&) {
    // The link is taken from the re-read record inside the callback and kept for the restore that
    // follows the deletion. It stays empty when the task has no predecessor, and predecessor_of
    // then returns 0.
    link = trade::val(*cx.session, kCrm, "time_prev").datetime();
    trade::Fields f{{"status", Value("DEL")},
                    {"user_del", Value(a.user)},
                    {"time_del", Value(now)},
                    {"user_upd", Value(a.user)}};
    for (auto& v : change_stamps(now)) f.push_back(v);
    return f;
  });
  // The flag is cleared before the early return, so the caller gets a defined value after a
  // refused deletion too.
  if (restored) *restored = false;
  if (o != Outcome::Done) return o;
  // The result of the restore reaches the caller through `restored` alone. A predecessor that is
  // missing, locked or no longer OLD leaves the deletion itself reported as Done.
  const Outcome back = restore_predecessor(cx, link, now);
  if (restored) *restored = back == Outcome::Done;
  return o;
}

Outcome correct_task(Context& cx, uint32_t rec, const std::string& new_text, DateTime now,
                     const trade::Fields& more, const std::vector<std::string>& from) {
  const Actor a = actor_of(cx);
  store::Session* s = cx.session.get();
  return write_task(cx, rec, from, [&](const std::string& st) {
    // The text field follows the status found under the lock, so the old text and the corrected
    // text belong to the same field.
    const char* field = text_field_of(st);
    trade::Fields f = more;
    f.push_back({field, Value(corrected_text(trade::txt(*s, kCrm, field), now, a.name, new_text))});
    f.push_back({"user_upd", Value(a.user)});
    f.push_back({"prac_upd", Value(a.prac, 0)});
    if (st == "AKT") f.push_back({"prac_akt", Value(a.prac, 0)});
    if (st == "OLD") f.push_back({"prac_kon", Value(a.prac, 0)});
    for (auto& v : change_stamps(now)) f.push_back(v);
    return f;
  });
}

Outcome undelete_task(Context& cx, uint32_t rec, DateTime now) {
  return write_task(cx, rec, {"DEL"}, [&](const std::string&) {
    trade::Fields f{{"status", Value("NEW")}};
    for (auto& v : change_stamps(now)) f.push_back(v);
    return f;
  });
}

void complete_done(Context& cx, uint32_t rec) {
  store::Session* s = cx.session.get();
  write_task(cx, rec, {"OLD"}, [&](const std::string&) {
    trade::Fields f;
    // Each field is filled when it is empty, so data already entered are kept. With both present
    // the list stays empty, and showing the task again changes neither the record nor its stamps.
    if (trade::val(*s, kCrm, "time_kon").datetime().empty())
      f.push_back({"time_kon", Value(due_moment(*s))});
    if (text::alltrim(trade::txt(*s, kCrm, "user_kon")).empty())
      f.push_back({"user_kon", Value(trade::txt(*s, kCrm, "user_rej"))});
    // Filling them in is a change like any other: the stamps let the siblings see it.
    if (!f.empty())
      for (auto& c : change_stamps(cx.clock().now())) f.push_back(c);
    return f;
  });
}

}  // namespace qel::crm
