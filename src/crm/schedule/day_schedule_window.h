// The day schedule crm_old ("GRAFIK DNIA"), modeless under crs_obj: the
// days of one employee with tasks, the tasks of the day shown with their
// time strip, and the openings of the day's records and of a client's
// contact persons. The data are day_schedule.h's.
#pragma once
#include <memory>

#include "platform/core/date.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::crm {

class TimeStrip;

class DayScheduleWindow : public ui::Window {
  Q_OBJECT

 public:
  DayScheduleWindow(Context& cx, Date day, double employee, QWidget* parent = nullptr);
  ~DayScheduleWindow() override;

  Date day() const { return day_; }
  uint32_t selected() const { return selected_; }
  TimeStrip* strip() const { return strip_; }
  ui::GridView* days() const { return days_; }
  ui::GridView* tasks() const { return tasks_; }
  Q_INVOKABLE void show_day(Date d);
  Q_INVOKABLE void step(int days);  // "<<" and ">>"
  Q_INVOKABLE void rozwin();
  Q_INVOKABLE void kontrahent();

 private:
  void build();
  void select_task();
  void only_open(bool on);

  Context& cx_;
  double employee_;
  Date day_;
  uint32_t selected_ = 0;
  std::unique_ptr<ui::AliasGridSource> days_src_, tasks_src_;
  ui::GridView *days_ = nullptr, *tasks_ = nullptr;
  TimeStrip* strip_ = nullptr;
  QLabel *heading_ = nullptr, *note_ = nullptr;
  QPlainTextEdit* detail_ = nullptr;
  QPushButton* bt_kontrahent_ = nullptr;
};

void register_day_schedule(Registry& r);

}  // namespace qel::crm
