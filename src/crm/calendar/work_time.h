// The working time of a day (graf_dnia): for the firm the kind and hours of
// days in its month record of DAY, for an employee the start and length of
// work on dates in GRAF, over a run of days limited to chosen weekdays.
// An end before the start is refused; the firm's days go into the firm's
// own month record (made with its default days when missing).
#pragma once
#include <array>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

enum class DayKind {
  Holiday = 1,
  Free = 2,
  Working = 3
};  // "święto", "dzień wolny", "dzień roboczy"

struct WorkTimeForm {
  Date day;
  std::string owner_kind;  // "F" or "P"
  double owner = 0;
  DayKind kind = DayKind::Working;
  std::string from = "00:00", to = "00:00";
  int span = 7;
  std::array<bool, 7> weekdays{};  // Monday first
};

// The form as the dialog opens on `day` for the owner.
WorkTimeForm work_time_form(Context& cx, Date day, const std::string& kind, double owner);

// "GRAFIK - firma: …" or "GRAFIK - pracownik: (n)   …".
std::string work_time_caption(Context& cx, const std::string& kind, double owner);

enum class WorkSaved { Done, NoEmployee, EndBeforeStart, NoTable };
WorkSaved save_work_time(Context& cx, const WorkTimeForm& f);

}  // namespace qel::crm
