// The month rows of the work-calendar table DAY (rok, miesiac, typ_graf,
// kod, and per day nn the type d_nn "R" working, "W" short, "S" off with
// od_nn and do_nn as hh:mm; tag 1 str(rok,4)+str(miesiac,2)+typ_graf+
// str(kod,8)). The firm's row (kind "F", owner 0) is seeded from the
// weekdays and the fixed holidays; a person's or a department's row starts
// as a copy of the firm's.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::services {

// The day of a seeded firm row: type, start and end.
struct CalendarDay {
  std::string type;
  std::string from;
  std::string to;
};
CalendarDay firm_day(int year, int month, int day);

// dod_kal_m(year, month, kind, owner): true when the month's row exists or
// was made (also at once while DAY is not open); false when the firm row a
// copy needs cannot be found. The caller's work area is selected again.
bool dod_kal_m(Context& cx, int year, int month, std::string_view kind, double owner);

}  // namespace qel::shell::services
