/*
 * Fills the working-time form for a day, composes its caption and saves it over a run of dates.
 * The firm's hours are kept as start and end in the day fields of a month record in DAY, while an
 * employee's are kept in GRAF as a start and a length in minutes, one record for a date. Saving
 * checks the owner and the hours before it opens a table, so a refused form changes nothing.
 */
#include "crm/calendar/work_time.h"

#include <algorithm>

#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/services/work_calendar.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

constexpr const char* kDay = "DAY";
constexpr const char* kGraf = "GRAF";

// Monday 0 … Sunday 6 (the platform's DOW counts Sunday 1).
int weekday(Date d) {
  return (d.dow() + 5) % 7;
}
std::string nn(Date d) {
  return text::pad_left(std::to_string(d.day()), 2, '0');
}
// Hours are read from the first two characters and minutes from the fourth on: "08:30" gives 8 *
// 60 + 30 = 510.
int minutes(const std::string& hhmm) {
  return static_cast<int>(text::val(text::substr(hhmm, 0, 2))) * 60 +
         static_cast<int>(text::val(text::substr(hhmm, 3, 2)));
}
std::string hh_mm(int m) {
  // Keeps the result within one day: 22:00 plus 180 minutes is 1500, cut to 1439, "23:59".
  m = std::clamp(m, 0, 24 * 60 - 1);
  return text::pad_left(std::to_string(m / 60), 2, '0') + ":" +
         text::pad_left(std::to_string(m % 60), 2, '0');
}
// Fixed widths make the key: 4 for the year, 2 for the month, the kind letter, 8 for the owner.
// tile_text builds the same key, so the two must change together.
std::string month_key(Date d, const std::string& kind, double owner) {
  return text::str(d.year(), 4) + text::str(d.month(), 2) + kind + text::str(owner, 8);
}
std::string graf_key(double employee, Date d) {
  return text::str(employee, 6) + text::dtoc(d);
}
void tell(Context& cx, const std::string& msg) {
  // Without a dialog service the message is dropped; the caller still learns the outcome from the
  // returned WorkSaved.
  if (cx.dialogs) cx.dialogs->tell(msg, "Nic z tego...", 4);
}

}  // namespace

WorkTimeForm work_time_form(Context& cx, Date day, const std::string& kind, double owner) {
  WorkTimeForm f;
  f.day = day;
  f.owner_kind = text::alltrim(kind).empty() ? "F" : text::left(text::alltrim(kind), 1);
  f.owner = owner;
  // Sunday opens as a holiday for that single day, with the hours left at 00:00 and no table read.
  if (weekday(day) == 6) {
    f.kind = DayKind::Holiday;
    f.span = 1;
  } else {
    store::Session& s = *cx.session;
    if (store::WorkArea* wa = shell::lib::open_area(s, kDay)) {
      shell::lib::RecordGuard back(s, kDay);
      if (shell::lib::seek_in(s, *wa, Value(text::str(day.year(), 4) + text::str(day.month(), 2)),
                              1)) {
        f.from = text::rtrim(shell::lib::field_text(s, kDay, ("od_" + nn(day)).c_str()));
        f.to = text::rtrim(shell::lib::field_text(s, kDay, ("do_" + nn(day)).c_str()));
      }
    }
    // Runs after the DAY lookup, so an employee's own entry for the date replaces the hours found
    // there.
    if (f.owner_kind == "P")
      if (store::WorkArea* g = shell::lib::open_area(s, kGraf)) {
        shell::lib::RecordGuard back(s, kGraf);
        if (shell::lib::seek_in(s, *g, Value(graf_key(owner, day)), 1)) {
          const std::string start = text::rtrim(trade::txt(s, kGraf, "godzina"));
          f.from = start;
          // GRAF holds no end time: "08:00" with a czas of 480 gives 480 + 480 = 960, "16:00".
          f.to = hh_mm(minutes(start) + static_cast<int>(trade::num(s, kGraf, "czas")));
        }
      }
  }
  // Only the weekday of the opened date is ticked: a span of 7 then saves that one date, and 14
  // saves two.
  f.weekdays[static_cast<size_t>(weekday(day))] = true;
  return f;
}

std::string work_time_caption(Context& cx, const std::string& kind, double owner) {
  if (text::alltrim(kind) != "P") {
    std::string lines;
    for (const char* v : {"line_adr1", "line_adr2", "line_adr3"})
      lines += (lines.empty() ? "" : " ") + text::alltrim(trade::var_text(cx, v));
    return "GRAFIK - firma: " + lines;
  }
  std::string caption = "GRAFIK - pracownik: (" + text::alltrim(text::str(owner, 6)) + ")   ";
  store::Session& s = *cx.session;
  if (store::WorkArea* prac = shell::lib::open_area(s, "PRAC")) {
    shell::lib::RecordGuard back(s, "PRAC");
    if (shell::lib::seek_in(s, *prac, Value(text::str(owner, 6)), 1))
      caption += text::alltrim(shell::lib::field_text(s, "PRAC", "imie")) + "  " +
                 text::alltrim(shell::lib::field_text(s, "PRAC", "nazwisko")) + " - " +
                 text::alltrim(shell::lib::field_text(s, "PRAC", "stanowisko"));
  }
  return caption;
}

WorkSaved save_work_time(Context& cx, const WorkTimeForm& f) {
  const bool employee = f.owner_kind == "P";
  if (employee && f.owner == 0) {
    tell(cx, "Wskaż pracownika...");
    return WorkSaved::NoEmployee;
  }
  // Hours matter for an employee or a working day; for a holiday or free day they are neither
  // checked nor stored.
  const bool timed = employee || f.kind == DayKind::Working;
  const std::string from = text::alltrim(f.from).empty() ? "00:00" : text::alltrim(f.from);
  const std::string to = text::alltrim(f.to);
  // Compared as text, which follows the clock for two-digit hours: "08:00" comes before "16:00".
  // Equal times pass.
  if (timed && to < from) {
    tell(cx, "Godzina zakończenia pracy nie może być wcześniejsza niż rozpoczęcia...");
    return WorkSaved::EndBeforeStart;
  }
  store::Session& s = *cx.session;
  store::WorkArea* day_table = shell::lib::open_area(s, kDay);
  store::WorkArea* graf = shell::lib::open_area(s, kGraf);
  // Only the table that this owner kind writes to is required.
  if ((!employee && !day_table) || (employee && !graf)) return WorkSaved::NoTable;
  store::AreaGuard keep(s);
  // The span counts calendar days, not ticked ones: 14 days with only Monday ticked write two
  // dates.
  for (int i = 0; i < std::clamp(f.span, 1, 99); ++i) {
    const Date d = f.day.plus_days(i);
    if (!f.weekdays[static_cast<size_t>(weekday(d))]) continue;
    if (!employee) {
      // Asked for each date, because a run may cross into a month that has no record yet.
      if (!shell::services::dod_kal_m(cx, d.year(), d.month(), "F", 0)) continue;
      shell::lib::RecordGuard back(s, kDay);
      if (!shell::lib::seek_in(s, *day_table, Value(month_key(d, "F", 0)), 1)) continue;
      const char* code = f.kind == DayKind::Holiday ? "S" : f.kind == DayKind::Free ? "W" : "R";
      const bool work = f.kind == DayKind::Working;
      // A working day ends between 00:01 and 23:59, so "24:00" is stored as "23:59"; other kinds
      // store 00:00.
      std::string end = work ? std::clamp(to, std::string("00:01"), std::string("23:59")) : "00:00";
      trade::RecordLock lock(s, kDay);
      if (!lock.held()) continue;
      s.replace(kDay, {{"d_" + nn(d), Value(code)},
                       {"od_" + nn(d), Value(work ? from : "00:00")},
                       {"do_" + nn(d), Value(end)}});
    } else {
      shell::lib::RecordGuard back(s, kGraf);
      if (!shell::lib::seek_in(s, *graf, Value(graf_key(f.owner, d)), 1)) {
        if (!s.append_blank(kGraf)) continue;
        // The employee and the date are what graf_key seeks by, so a later save for the same date
        // finds this record and updates it.
        s.replace(kGraf, {{"pracownik", Value(f.owner, 0)}, {"data", Value(d)}});
      } else if (!s.rlock_wait(kGraf)) {
        continue;
      }
      // The length cannot be negative for "HH:MM" times, since an end before the start was refused
      // above.
      s.replace(kGraf, {{"godzina", Value(from)}, {"czas", Value(minutes(to) - minutes(from))}});
      s.unlock(kGraf);
    }
    // Reached only after a date was written; skipped dates continue past it.
    s.flush();
  }
  return WorkSaved::Done;
}

}  // namespace qel::crm
