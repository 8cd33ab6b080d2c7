// The stock alarm list of the current warehouse (pok_alarm), with no
// display: every stock card measured by its turnover lines of the last 360
// days and listed in the cursor LST_REK when a chosen criterion holds, and
// the list written as an Excel 5 workbook stany_<nn>.xls.
#pragma once
#include <functional>
#include <string>

namespace qel {
class Context;
}

namespace qel::orders {

inline constexpr const char* kAlarms = "LST_REK";

struct AlarmChoice {
  bool ch_min = true;    // below the minimum
  bool ch_sred = true;   // below a week's average sales of the last 60 days
  bool ch_zero = true;   // sold at least 5 times in 60 days and out of stock
  bool ch_kup = true;    // bought at least 5 times in 360 days
  bool ch_znacz = true;  // marked goods
  bool ch_all = false;   // every card
  bool ch_opt = false;   // only forced stock other than 0
};

struct AlarmResult {
  int examined = 0;
  int listed = 0;
};

// "Magazyn nr: 1  -  name".
std::string alarm_caption(Context& cx);
// LST_REK made anew, empty.
bool create_alarm_list(Context& cx);
// "Pokaż": LST_REK made anew and filled; `progress` hears the cards examined.
AlarmResult build_alarm_list(Context& cx, const AlarmChoice& c,
                             const std::function<void(int)>& progress = {});
// "Wyślij": LST_REK as stany_<nn>.xls in `folder` (made when missing); false
// after "Błędny folder..." or when it could not be written.
bool send_alarm_list(Context& cx, const std::string& folder);

}  // namespace qel::orders
