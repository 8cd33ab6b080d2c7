// The calendar's day tile `shape_kal`: one per day of the month grid of the
// calendar window, its Comment holding the day as YYYY.MM.DD in its first
// ten characters. Click opens the daily schedule `crm_old` for the day and
// the logged-in employee (or, when the calendar picks a date, closes it);
// a right click opens the working-time window `graf_dnia` and closes the
// calendar; a double click closes the calendar. Click and double click set
// glob_data to the day. The windows they open belong to the CRM windows and
// are reached through the registry by name.
#pragma once
#include <QFrame>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

// The members of the calendar form the tiles read.
struct CalendarForm {
  std::string pole_zwrot = "C";  // "C" calendar, "D" date picker
  std::string pole_typ;          // calendar kind
  double pole_kto = 0;           // calendar owner
  std::function<void()> close;   // closes the calendar
};

class CalendarTile : public QFrame {
 public:
  CalendarTile(Context& cx, std::shared_ptr<CalendarForm> form, std::string comment,
               QWidget* parent = nullptr);

  const std::string& comment() const { return comment_; }
  // The day of the tile's Comment.
  Date day() const;

  void click();
  void right_click();
  void dbl_click();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  bool call(const char* procedure, std::vector<Value> args);

  Context& cx_;
  std::shared_ptr<CalendarForm> form_;
  std::string comment_;
};

}  // namespace qel::shell::services
