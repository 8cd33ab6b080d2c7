/*
 * Condenses an employee's CRM tasks into one CRR row per due date, fills the list of a single day
 * and completes the tooltips of its bars. The window calls build_days once for the list of days,
 * then fill_schedule_day followed by schedule_bars for each day it shows, since the bars are read
 * from the list just filled.
 */
#include "crm/schedule/day_schedule.h"

#include "crm/entry/task_form.h"
#include "crm/records/order_keep.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

// Counts in one pass over CRM, which works because order 8 keeps an employee's tasks together and
// those of one due date next to each other. The inner loop moves the record on; the outer one just
// starts the next date.
int build_days(Context& cx, double employee) {
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kCrm)) return -1;
  store::AreaGuard keep(s);
  // A CRR left from an earlier call is closed first, so the alias is free for the new cursor.
  if (const int a = s.area_of(kDays)) s.close(a);
  s.select(0);
  if (!s.create_cursor(
          kDays,
          {{"DATA", 'D', 8}, {"NEW", 'N', 5}, {"TER", 'N', 5}, {"AKT", 'N', 5}, {"POKAZ", 'C', 1}}))
    return -1;
  store::WorkArea* days = s.area(kDays);
  s.index_on(*days, "crr1", "DTOC(data)", "", true);
  // Same key as tag 1 but limited to days with open work, so switching tags filters the grid
  // without rebuilding CRR.
  s.index_on(*days, "crr2", "DTOC(data)", "pokaz = \"T\"", true);
  s.set_order(*days, 1);
  const Date today = cx.clock().now().date();
  int n = 0;
  OrderKeep order(s, kCrm, 8);
  if (!order.ok()) return -1;
  const std::string who = text::str(employee, 6);
  // An employee without tasks still leaves an empty, indexed CRR behind.
  if (!s.seek(*order.area(), Value(who))) return 0;
  while (!s.eof(kCrm) && trade::num(s, kCrm, "pracownik") == employee) {
    const Date day = trade::val(s, kCrm, "termin").date();
    int fresh = 0, late = 0, akt = 0;
    for (; !s.eof(kCrm) && trade::num(s, kCrm, "pracownik") == employee &&
           trade::val(s, kCrm, "termin").date() == day;
         s.skip(1, kCrm)) {
      const std::string st = text::alltrim(trade::txt(s, kCrm, "status"));
      // An overdue task counts in both fresh and late. Two NEW and one AKT due yesterday give new
      // 2, ter 2, akt 1 and pokaz "T"; a day holding just other statuses gets "N". Tasks without a
      // due date are not late.
      if (st == "NEW") {
        ++fresh;
        if (!day.empty() && day < today) ++late;
      }
      if (st == "AKT") ++akt;
    }
    s.append_blank(kDays);
    s.replace(kDays, {{"data", Value(day)},
                      {"new", Value(fresh)},
                      {"ter", Value(late)},
                      {"akt", Value(akt)},
                      {"pokaz", Value(fresh || late || akt ? "T" : "N")}});
    s.unlock(kDays);
    ++n;
  }
  s.go_top(kDays);
  return n;
}

bool fill_schedule_day(Context& cx, double employee, Date day) {
  // Must be set before fill_day_list runs, as it supplies the mark that select_task later looks
  // for in typ_crm.
  trade::set_var(cx, "glob_tcrm", Value("YOP"));
  return fill_day_list(cx, employee, day);
}

std::vector<StripBar> schedule_bars(Context& cx) {
  std::vector<StripBar> bars = strip_bars(cx, kDayList);
  store::Session& s = *cx.session;
  shell::lib::RecordGuard back(s, kDayList);
  store::WorkArea* odb = shell::lib::open_area(s, "ODB");
  for (StripBar& b : bars) {
    s.go(b.rec, kDayList);
    auto t = [&](const char* f) { return text::alltrim(trade::txt(s, kDayList, f)); };
    // The task dialogs' tip ends with its text and "---"; the schedule adds the client and contact.
    std::string tip = b.tip.substr(0, b.tip.size() - 1);  // without the last CR
    // This offset and the cut above rely on strip_bar ending its tip with three dashes and one CR;
    // change them together.
    tip.insert(tip.size() - 3, std::string(1, kCr));      // CR, CR before "---"
    const double client = trade::num(s, kDayList, "kontrahent");
    // Client 0 means none. If ODB can't be opened or the client isn't found, the line is left out
    // and the contact line still follows.
    if (client != 0 && odb) {
      shell::lib::RecordGuard o(s, "ODB");
      if (shell::lib::seek_in(s, *odb, Value(text::str(client, 6)), 1))
        tip += std::string(1, kCr) + "Kontrahent: [" + text::alltrim(text::str(client, 6)) +
               "] - " + text::alltrim(trade::txt(s, "ODB", "nazwa_1")) + " " +
               text::alltrim(trade::txt(s, "ODB", "nazwa_2"));
    }
    tip += std::string(1, kCr) + "Kontakt: " + t("osoba") + " tel: " + t("tel_osoba") + kCr;
    b.tip = tip;
  }
  return bars;
}

std::string priority_mark(const std::string& priorytet) {
  // Trimmed first, so a value padded to the field width still matches.
  const std::string p = text::alltrim(priorytet);
  return p == "5" ? "!!" : p == "4" ? "!" : "";
}

}  // namespace qel::crm
