/*
 * Works out which months a calendar covers, numbers the weeks, and composes the text and colour of
 * one day. For a day it has the month record prepared, reads the day's type and hours from DAY,
 * and for an employee then lets an absence in DWL replace them.
 */
#include "crm/calendar/month_grid.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/services/work_calendar.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

constexpr const char* kDay = "DAY";

// Two digits, as in the DAY field names: day 5 gives "05", so its fields are d_05, od_05 and
// do_05.
std::string nn(Date d) {
  return text::pad_left(std::to_string(d.day()), 2, '0');
}

const char* absence(double rodzaj) {
  static const char* texts[] = {"urlop płatny", "urlop bezpłatny", "nieobecność uspr.",
                                "nieobecn.nieuspr.", "zwolnienie lekar."};
  const int r = static_cast<int>(rodzaj);
  // Codes outside 1 to 5 get the general text, which also keeps the index within the array.
  return r >= 1 && r <= 5 ? texts[r - 1] : "wolny dzień";
}

}  // namespace

std::vector<std::pair<int, int>> months_shown(Date dt, int span) {
  std::vector<std::pair<int, int>> out;
  if (dt.empty()) return out;
  const Date last = dt.plus_days(span);
  int y = dt.year(), m = dt.month();
  // 31 January with a span of 1 ends on 1 February, so both months are listed; a negative span
  // reaching an earlier month gives an empty list.
  while (y < last.year() || (y == last.year() && m <= last.month())) {
    out.emplace_back(y, m);
    if (++m > 12) m = 1, ++y;
  }
  return out;
}

int week_of(Date d) {
  const Date jan1 = *Date::from_ymd(d.year(), 1, 1);
  // If 1 January is a Wednesday (4), the offset is 2: 5 January gives (4 + 2) / 7 + 1 = 1, and
  // Monday the 6th gives (5 + 2) / 7 + 1 = 2.
  const int offset = (jan1.dow() + 5) % 7;  // days of week 1 before 1 January
  return (d.jdn() - jan1.jdn() + offset) / 7 + 1;
}

TileText tile_text(Context& cx, Date day, const std::string& kind, double owner) {
  TileText t;
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, kDay);
  if (!wa) return t;
  const std::string k = text::alltrim(kind).empty() ? "F" : text::left(text::alltrim(kind), 1);
  // Runs before the seeks below, which look for the month's record.
  shell::services::dod_kal_m(cx, day.year(), day.month(), k, owner);
  shell::lib::RecordGuard back(s, kDay);
  const std::string month = text::str(day.year(), 4) + text::str(day.month(), 2);
  if (shell::lib::seek_in(s, *wa, Value(month + " "), 1)) {  // an ownerless record of the month
    trade::RecordLock lock(s, kDay);
    if (lock.held()) s.delete_record(kDay);
  }
  if (!shell::lib::seek_in(s, *wa, Value(month + k + text::str(owner, 8)), 1)) return t;
  const std::string type = text::alltrim(trade::txt(s, kDay, ("d_" + nn(day)).c_str()));
  if (type == "S") {
    t.text = "święto";
    t.red = 255, t.green = 0, t.blue = 0;
  } else if (type == "W") {
    t.text = "dzień wolny";
    t.red = t.green = t.blue = 192;
  } else {
    t.text = text::rtrim(trade::txt(s, kDay, ("od_" + nn(day)).c_str())) + " - " +
             text::rtrim(trade::txt(s, kDay, ("do_" + nn(day)).c_str()));
  }
  if (k == "P")
    if (store::WorkArea* dwl = shell::lib::open_area(s, "DWL")) {
      shell::lib::RecordGuard b(s, "DWL");
      // Tag 4 brings an employee's absences together, so the walk ends at the first record of
      // someone else.
      if (shell::lib::seek_in(s, *dwl, Value(text::str(owner, 6)), 4))
        for (; !s.eof("DWL") && trade::num(s, "DWL", "pracownik") == owner; s.skip(1, "DWL")) {
          const Date a = trade::val(s, "DWL", "data_od").date();
          const Date b2 = trade::val(s, "DWL", "data_do").date();
          // Both ends count: an absence from the 3rd to the 5th covers three days. The first match
          // wins and overrides a holiday or the hours.
          if (!(day < a) && !(b2 < day)) {
            t.text = absence(trade::num(s, "DWL", "rodzaj"));
            t.red = t.green = t.blue = 160;
            break;
          }
        }
    }
  return t;
}

}  // namespace qel::crm
