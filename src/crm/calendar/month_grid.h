// The calendar's months and tiles: which months a span shows, the week
// rows of a month (weeks from Monday, week 1 the one holding 1 January),
// and what a day's tile says from the work calendar (DAY, DWL).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

// (year, month) from the month of `dt` to the month holding dt + span days.
std::vector<std::pair<int, int>> months_shown(Date dt, int span);

// The week number of a day: week 1 holds 1 January, weeks start on Monday.
int week_of(Date d);

struct TileText {
  std::string text;  // "08:00 - 16:00", "dzień wolny", "święto", an absence
  int red = 230, green = 230, blue = 230;
};
// The tile of `day` for the owner (kind "F", "P" or "D"); the month record
// made when missing, an ownerless one of the month removed. Empty text when
// DAY is not open.
TileText tile_text(Context& cx, Date day, const std::string& kind, double owner);

}  // namespace qel::crm
