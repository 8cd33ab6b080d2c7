/*
 * Fills a TaskForm from the clock, the client's records or a stored task, and writes it back to
 * CRM. new_form and correction_form both go through look_up_client, which also refreshes the open
 * threads, so a form leaves either of them with its thread rows set. category_text and due_start
 * derive values from the form at save time. save_task first checks the form, then writes the main
 * record, and touches the predecessor and the ticked threads after that record is in place. The
 * functions share the session's work areas, so each one that moves a record pointer has to leave
 * it where later reads expect it.
 */
#include "crm/entry/task_form.h"

#include <algorithm>

#include "crm/records/order_keep.h"
#include "crm/records/task_copy.h"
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

std::string trim_of(store::Session& s, const char* alias, const char* field) {
  return text::alltrim(shell::lib::field_text(s, alias, field));
}

// A number outside the range is pulled to the nearer end: "7" with 1 and 5 gives 5, and "0" gives
// 1, so an option group is never handed a value below its first option.
int digit_of(const std::string& v, int lo, int hi) {
  return std::clamp(static_cast<int>(text::val(v)), lo, hi);
}

// Takes five characters from offset 11, past a ten-character date and its separator. done_by_due
// compares this text directly with termin_g, so both must keep the HH:MM shape.
std::string hhmm(DateTime t) {
  return text::substr(text::ttoc(t), 11, 5);
}

// Without a dialog service the message is dropped; the caller's return value still carries the
// refusal.
void tell(Context& cx, const std::string& msg) {
  if (cx.dialogs) cx.dialogs->tell(msg, "Nic z tego...", 4);
}

}  // namespace

// The date and time of the due moment come from the single reading kept in opened, so they cannot
// fall on two sides of midnight. The client must be set before the lookup, which reads it from the
// form.
TaskForm new_form(Context& cx, double client, uint32_t predecessor) {
  TaskForm f;
  f.opened = cx.clock().now();
  f.predecessor = predecessor;
  f.client = client;
  f.termin = f.opened.date();
  f.termin_g = hhmm(f.opened);
  look_up_client(cx, f);
  return f;
}

bool correction_form(Context& cx, uint32_t rec, TaskForm& f) {
  store::Session& s = *cx.session;
  // All refusals come before the form is reset, so on false the caller's form is unchanged.
  if (!shell::lib::open_area(s, kCrm) || rec == 0 || rec > s.reccount(kCrm)) return false;
  f = TaskForm{};
  f.mode = 'K';
  f.opened = cx.clock().now();
  f.rec = rec;
  s.go(rec, kCrm);
  auto txt = [&](const char* n) { return shell::lib::field_text(s, kCrm, n); };
  auto num = [&](const char* n) { return shell::lib::field_number(s, kCrm, n); };
  f.loaded_status = text::alltrim(txt("status"));
  f.client = num("kontrahent");
  look_up_client(cx, f);
  // look_up_client ends in fill_threads, which seeks and skips in CRM. Without this second
  // positioning the fields below could be read from one of the client's other tasks.
  s.go(rec, kCrm);
  const int kat = static_cast<int>(num("kategoria"));
  f.kategoria = std::clamp(kat, 1, 12);  // the category by its code; 0 reads as 1
  f.termin_g = text::rtrim(txt("termin_g"));
  f.kontr_kat = text::alltrim(txt("kontr_kat"));
  // Which field holds the text depends on the status, so loaded_status must be read first.
  // old_text keeps the field untrimmed, while text is the trimmed copy for editing.
  f.old_text = txt(text_field_of(f.loaded_status));
  f.text = text::alltrim(f.old_text);
  // The lookup has already put the client's contact person here; the person and phone stored with
  // the task replace them, so these lines must come after it.
  f.osoba = text::rtrim(txt("osoba"));
  f.tel = text::rtrim(txt("tel_osoba"));
  f.employee = num("pracownik");
  f.employee_name = text::rtrim(txt("prac_opis"));
  f.for_me = false;
  f.termin = trade::val(s, kCrm, "termin").date();
  // The mark follows from the due moment and not from the stored status.
  f.done = done_by_due(cx, f.termin, f.termin_g);
  for (int i = 0; i < 4; ++i)
    f.klasy[static_cast<size_t>(i)] =
        shell::services::cnv_kls(cx, txt(("klasa_" + std::to_string(i + 1)).c_str()));
  f.priorytet = digit_of(txt("priorytet"), 1, 5);
  f.dotyczy = digit_of(txt("dotyczy"), 1, 4);
  // Category 5 keeps its choice in jak_in, the others in jak_out. save_task picks the field by the
  // same test, and the two must stay in step.
  f.sposob = digit_of(txt(f.kategoria == 5 ? "jak_in" : "jak_out"), 1, 5);
  // What the save writes back is loaded first, so a correction keeps it.
  f.czas = static_cast<int>(num("czas"));
  const std::string dla = text::alltrim(txt("przeznacz"));
  // Any other stored code, an empty one included, leaves the default "ALL" from the reset form.
  if (dla == "ALL" || dla == "QEL" || dla == "VUD" || dla == "YOP" || dla == "HIB")
    f.przeznacz = dla;
  const int sub = static_cast<int>(num("sub_kat"));
  // sub_kat carries several meanings, told apart by category. In category 2, 7 is contact kind 7,
  // and 20 gives 0, no kind. In category 3, 1 sets uzupelnienie. In both, -1 is the lost mark.
  // category_text is the reverse of this decoding.
  f.contact_kind = f.kategoria == 2 && sub >= 1 && sub <= 15 ? sub : 0;
  f.uzupelnienie = f.kategoria != 3 || sub == 1;
  f.lost = (f.kategoria == 2 || f.kategoria == 3) && sub == -1;
  return true;
}

void look_up_client(Context& cx, TaskForm& f) {
  store::Session& s = *cx.session;
  // Cleared before the search, so a client that is not found, or has no contact person, does not
  // keep the previous client's details.
  f.osoba.clear();
  f.tel.clear();
  f.client_desc.clear();
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    shell::lib::RecordGuard back(s, "ODB");
    if (shell::lib::seek_in(s, *odb, Value(text::str(f.client, 6)), 1)) {
      f.client_desc = trim_of(s, "ODB", "nazwa_1") + " " + trim_of(s, "ODB", "nazwa_2") + kCr +
                      trim_of(s, "ODB", "nazwa_3") + " " + trim_of(s, "ODB", "nazwa_4") + kCr +
                      trim_of(s, "ODB", "nip");
      if (store::WorkArea* kntk = shell::lib::open_area(s, "KNTK")) {
        shell::lib::RecordGuard k(s, "KNTK");
        // The contact key is the letter "O" followed by the six-character client code; save_task
        // writes the same letter as typ_kontr.
        if (shell::lib::seek_in(s, *kntk, Value("O" + text::str(f.client, 6)), 1)) {
          f.osoba = trim_of(s, "KNTK", "imie") + " " + trim_of(s, "KNTK", "nazwisko");
          f.tel = trim_of(s, "KNTK", "komorka") + "; " + trim_of(s, "KNTK", "telefon");
        }
      }
    }
  }
  // Ticks belong to the threads of the client they were given for.
  f.ticks.fill(false);
  fill_threads(cx, f);
}

void fill_threads(Context& cx, TaskForm& f) {
  // Rows left at 0 mean no thread, and save_task skips them.
  f.threads.fill(0);
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm) return;
  OrderKeep order(s, kCrm, 3);
  if (!order.ok()) return;
  // The counter runs on across both statuses, so "NEW" tasks take the rows first: five of them
  // leave two rows for "AKT", and seven leave none.
  size_t n = 0;
  for (const char* st : {"NEW", "AKT"}) {
    const std::string key = std::string(st) + text::str(f.client, 6);
    if (!s.seek(*crm, Value(key))) continue;
    // The seek finds just the first record of the key; the status and client tests end the walk
    // where the next key begins.
    for (; n < f.threads.size() && !s.eof(kCrm) &&
           text::left(trade::txt(s, kCrm, "status"), 3) == st &&
           trade::num(s, kCrm, "kontrahent") == f.client;
         s.skip(1, kCrm))
      f.threads[n++] = s.recno(kCrm);
  }
}

std::vector<std::pair<int, std::string>> own_categories(Context& cx) {
  std::vector<std::pair<int, std::string>> out;
  store::Session& s = *cx.session;
  store::WorkArea* crk = shell::lib::open_area(s, "CRK");
  if (!crk) return out;
  OrderKeep order(s, "CRK", 2);
  if (!order.ok()) return out;
  s.scan(*crk, [&] {
    if (text::alltrim(trade::txt(s, "CRK", "akt")) == "T")
      out.emplace_back(static_cast<int>(trade::num(s, "CRK", "kategoria")),
                       text::rtrim(trade::txt(s, "CRK", "opis")));
    // The result tells the scan whether to go on: once the eleventh category is added the size is
    // 11, and the scan stops.
    return out.size() < 11;
  });
  return out;
}

std::vector<std::pair<int, std::string>> own_subcategories(Context& cx, int category) {
  std::vector<std::pair<int, std::string>> out;
  store::Session& s = *cx.session;
  store::WorkArea* crk = shell::lib::open_area(s, "CRK");
  if (!crk) return out;
  OrderKeep order(s, "CRK", 1);
  if (!order.ok() || !s.seek(*crk, Value(text::str(category, 2)))) return out;
  // Order 1 keeps the records of one category together, so the walk can end at the first different
  // category.
  for (; !s.eof("CRK") && trade::num(s, "CRK", "kategoria") == category; s.skip(1, "CRK"))
    out.emplace_back(static_cast<int>(trade::num(s, "CRK", "sub_kat")),
                     text::rtrim(trade::txt(s, "CRK", "opis")));
  return out;
}

CategoryText category_text(Context& cx, const TaskForm& f) {
  CategoryText c{shell::services::fun_crmk(cx, f.kategoria), 0};
  if (f.own) {
    // Without sub-categories sub_kat stays 0 here, and save_task then leaves the field out of the
    // write.
    if (f.has_subs) {
      c.sub_kat = f.sub_number;
      c.kat_opis = text::alltrim(c.kat_opis) + " - " + text::left(f.sub_text, 30);
    }
    return c;
  }
  if (f.kategoria == 2) {
    c.sub_kat = f.contact_kind;
    c.kat_opis =
        "kontakt - " + (f.contact_kind >= 1 && f.contact_kind <= 15
                            ? trade::var_text(cx, "kt_kat" + std::to_string(f.contact_kind))
                            : std::string());
  }
  if (f.kategoria == 3 && f.uzupelnienie) {
    c.sub_kat = 1;
    c.kat_opis = "oferta - uzupełnienie";
  }
  // Comes last because it overrides the number chosen above. A done, lost contact of kind 7 is
  // stored with sub_kat -1, while kat_opis still names kind 7.
  if ((f.kategoria == 2 || f.kategoria == 3) && f.lost && f.done) c.sub_kat = -1;
  return c;
}

// An empty date gives an empty moment. The offset is in milliseconds from midnight: "09:30" is (9
// * 60 + 30) * 60000 = 34200000. Parts out of range are clamped, so "25:70" becomes 23:59.
DateTime due_start(Date termin, const std::string& termin_g) {
  if (termin.empty()) return {};
  const int h = std::clamp(static_cast<int>(text::val(text::substr(termin_g, 0, 2))), 0, 23);
  const int m = std::clamp(static_cast<int>(text::val(text::substr(termin_g, 3, 2))), 0, 59);
  return DateTime(termin, (h * 60 + m) * 60000);
}

bool done_by_due(Context& cx, Date termin, const std::string& termin_g) {
  const DateTime now = cx.clock().now();
  if (termin > now.date()) return false;
  // Compared as text, which follows time order because both sides are zero-padded HH:MM. The
  // current minute counts as done: at 09:30 a task due "09:30" is done and one due "09:31" is not.
  if (termin == now.date()) return !(text::left(termin_g, 5) > hhmm(now));
  return true;
}

// While for_me is set, an employee chosen in the form is ignored.
double schedule_employee(Context& cx, const TaskForm& f) {
  return f.for_me ? trade::var_num(cx, "has_prac") : f.employee;
}

// Rebuilds the list as a cursor with the fields of CRM. A day without tasks still returns true,
// with an empty cursor.
bool fill_day_list(Context& cx, double employee, Date day) {
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm) return false;
  store::AreaGuard keep(s);
  // The list from the previous call is closed first, so its alias is free for the new cursor.
  if (const int a = s.area_of(kDayList)) s.close(a);
  s.select(0);
  if (!s.create_cursor(kDayList, crm->table->fields())) return false;
  OrderKeep order(s, kCrm, 8);
  if (!order.ok()) return false;
  const std::string key = text::str(employee, 6) + text::dtoc(day);
  if (s.seek(*crm, Value(key)))
    for (; !s.eof(kCrm) && trade::num(s, kCrm, "pracownik") == employee &&
           trade::val(s, kCrm, "termin").date() == day;
         s.skip(1, kCrm))
      copy_task(cx, kCrm, kDayList);
  s.go_top(kDayList);
  return true;
}

Saved save_task(Context& cx, TaskForm& f) {
  store::Session& s = *cx.session;
  const Actor a = actor_of(cx);
  // These checks stand before any change to the form's text or to the tables, so the user can
  // complete the form and save again.
  if ((f.for_me && a.prac == 0) || (!f.for_me && f.employee == 0)) {
    tell(cx, "Nie możesz zapisać zadania, bez określenia osoby odpowiedzialnej...");
    return Saved::NoEmployee;
  }
  if (f.own && f.client == 0) {
    tell(cx, "Nie możesz zapisać zadania, bez określenia klienta, którego ono dotyczy...");
    return Saved::NoClient;
  }
  if (!shell::lib::open_area(s, kCrm)) return Saved::Failed;
  store::AreaGuard keep(s);
  const DateTime now = cx.clock().now();
  const DateTime start = due_start(f.termin, f.termin_g);
  // Puts the time span on top of the text unless the text already starts with the same line, so
  // saving an unchanged correction does not stack a second copy.
  if (const std::string span = span_line(start, f.czas);
      !span.empty() && f.text.rfind(span, 0) != 0)
    f.text = span + kCr + f.text;
  const CategoryText kat = category_text(cx, f);
  // Fields common to a new task and a correction; what belongs to registration alone is added in
  // the branch for new tasks.
  trade::Fields v{{"termin", Value(f.termin)},
                  {"termin_g", Value(f.termin_g)},
                  {"czas", Value(f.czas)},
                  {"przeznacz", Value(f.przeznacz)},
                  {"pracownik", Value(f.for_me ? a.prac : f.employee, 0)},
                  {"prac_opis", Value(f.for_me ? a.name : f.employee_name)},
                  {"kategoria", Value(f.kategoria)},
                  {"kat_opis", Value(kat.kat_opis)},
                  {"osoba", Value(f.osoba)},
                  {"tel_osoba", Value(f.tel)},
                  {"kontr_kat", Value(f.kontr_kat)},
                  {"priorytet", Value(std::to_string(f.priorytet))},
                  {"dotyczy", Value(std::to_string(f.dotyczy))},
                  {f.kategoria == 5 ? "jak_in" : "jak_out", Value(std::to_string(f.sposob))}};
  // The own dialog leaves sub_kat alone for a category without sub-categories, and has no classes.
  if (!f.own || f.has_subs) v.push_back({"sub_kat", Value(kat.sub_kat)});
  if (!f.own)
    for (int i = 0; i < 4; ++i)
      v.push_back({"klasa_" + std::to_string(i + 1), Value(f.klasy[static_cast<size_t>(i)])});

  if (f.mode == 'K') {
    // The loaded status is the one status allowed here. If the task has changed status since it
    // was loaded, the function returns before any thread is closed.
    const Outcome o = correct_task(cx, f.rec, f.text, now, v, {f.loaded_status});
    if (o != Outcome::Done) {
      tell(cx, outcome_text(o));
      return o == Outcome::StatusChanged ? Saved::StatusChanged : Saved::Failed;
    }
  } else {
    const std::string body =
        f.kategoria == 6 && !f.own ? text::alltrim(f.vehicle_desc) + kCr + kCr + f.text : f.text;
    // Registration and update times take the moment the form was opened, whereas a correction is
    // stamped with the time of the save.
    v.push_back({"time_rej", Value(f.opened)});
    v.push_back({"time_upd", Value(f.opened)});
    v.push_back({"stamp_rej", Value(stamp_of(f.opened))});
    v.push_back({"stamp_upd", Value(stamp_of(f.opened))});
    v.push_back({"user_rej", Value(a.user)});
    v.push_back({"prac_rej", Value(a.prac, 0)});
    v.push_back({"kontrahent", Value(f.client, 0)});
    v.push_back({"kontr_lok", Value(f.client, 0)});
    v.push_back({"typ_kontr", Value("O")});
    v.push_back({"ktr_opis", Value(text::left(f.client_desc, 60))});
    v.push_back({"system", Value("CRM")});
    v.push_back({"status", Value(f.done ? "OLD" : "NEW")});
    // A task saved as done is closed at once: its text goes to tresc_kon with the closing person
    // and time. An open one has its text in tresc.
    if (f.done) {
      v.push_back({"tresc_kon", Value(f.text)});
      v.push_back({"prac_kon", Value(a.prac, 0)});
      v.push_back({"time_kon", Value(f.opened)});
      v.push_back({"user_kon", Value(a.user)});
    } else {
      v.push_back({"tresc", Value(body)});
    }
    if (f.predecessor > 1) v.push_back({"time_prev", Value(f.opened)});
    if (!s.append_blank(kCrm)) return Saved::Failed;
    const bool ok = s.replace(kCrm, v);
    f.rec = s.recno(kCrm);
    // The lock is released whether or not the fields were written, and before write_task goes to
    // other records of the same table.
    s.unlock(kCrm);
    if (!ok) return Saved::Failed;
    // The predecessor gets in time_next the same moment the new record has in time_prev, which
    // ties the pair together. All four statuses are accepted, so a closed or deleted predecessor
    // is linked too.
    if (f.predecessor > 1)
      write_task(cx, f.predecessor, {"NEW", "AKT", "OLD", "DEL"}, [&](const std::string&) {
        return trade::Fields{{"time_next", Value(f.opened)}};
      });
  }
  s.flush();
  // Back to 1, no predecessor, so another save from this form does not link again.
  f.predecessor = 1;
  for (size_t i = 0; i < f.threads.size(); ++i) {
    if (!f.threads[i] || !f.ticks[i]) continue;
    // A thread closed by someone else in the meantime fails the status test and stays as it is.
    write_task(cx, f.threads[i], {"NEW", "AKT"}, [&](const std::string&) {
      // Closing text already in the thread is kept, and the new sentence goes on a line below it.
      const std::string was = text::alltrim(trade::txt(s, kCrm, "tresc_kon"));
      trade::Fields t{{"status", Value("OLD")},
                      {"user_kon", Value(a.user)},
                      {"time_kon", Value(f.opened)},
                      {"tresc_kon",
                       Value((was.empty() ? "" : was + kCr) + "Zakończenie wątku - nowe zadanie")}};
      for (auto& c : change_stamps(now)) t.push_back(c);
      return t;
    });
  }
  // The writes above may have moved CRM, so it is set back on the saved task for the caller.
  s.go(f.rec, kCrm);
  return Saved::Done;
}

}  // namespace qel::crm
