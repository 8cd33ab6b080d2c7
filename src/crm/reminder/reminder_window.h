// The task reminder zadania ("Zadania do wykonania dla: [n] "), modal: the
// employee's waiting and taken tasks, the print of a selection with its
// spreadsheet copy, and the way to the day schedule. With nothing to show
// it says so and closes by itself after 3 seconds.
#pragma once
#include <memory>

#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
}  // namespace qel::ui

namespace qel::crm {

class ReminderWindow : public ui::Window {
  Q_OBJECT

 public:
  ReminderWindow(Context& cx, double employee, QWidget* parent = nullptr);
  ~ReminderWindow() override;

  int rows() const { return rows_; }
  Q_INVOKABLE void drukuj();
  Q_INVOKABLE void grafik();

 private:
  void build();

  Context& cx_;
  double employee_;
  int rows_ = 0;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QCheckBox *przet_ = nullptr, *maks_ = nullptr, *dzis_ = nullptr, *tydz_ = nullptr;
  ui::ClockTimer* close_timer_ = nullptr;
};

void register_reminder(Registry& r);

}  // namespace qel::crm
