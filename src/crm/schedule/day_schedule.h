// The day schedule's data: the days of one employee with tasks (CRR, one
// row per due date with its waiting, overdue and in-progress counts), the
// tasks of the day shown (CRD) and the tooltip of a task's bar.
#pragma once
#include <string>

#include "crm/strip/day_strip.h"
#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr const char* kDays = "CRR";

// CRR for `employee`: tag 1 all days newest first, tag 2 only those with
// pokaz "T". The number of days; -1 when CRM is not open.
int build_days(Context& cx, double employee);

// CRD of the employee's day, each copy marked "YOP".
bool fill_schedule_day(Context& cx, double employee, Date day);

// The bars of CRD with the schedule's tooltips (client and contact lines).
std::vector<StripBar> schedule_bars(Context& cx);

// "!!" for priority 5, "!" for 4.
std::string priority_mark(const std::string& priorytet);

}  // namespace qel::crm
