// One employee's day from 06:00 to 22:00 as the task dialogs and the day
// schedule draw it: a bar per task, coloured by status, with its tooltip,
// and the time under a point of the strip.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr int kStripStart = 6 * 60;  // minutes since midnight
inline constexpr int kStripMinutes = 960;

struct StripBar {
  int from = 0;  // minutes from 06:00
  int to = 0;
  int red = 255, green = 255, blue = 255;
  std::string tip;
  uint32_t rec = 0;  // the row of the list
};

// The bars of the tasks of a list (CRD) with its fields of CRM.
std::vector<StripBar> strip_bars(Context& cx, std::string_view alias);

// One bar: due time HH:MM, duration, status, due date, text.
StripBar strip_bar(Context& cx, std::string_view termin_g, int czas, std::string_view status,
                   Date termin, std::string_view tresc);

// The time at `fraction` (0 left edge, 1 right edge) of the strip, HH:MM.
std::string strip_time(double fraction);

}  // namespace qel::crm
