// "Pojazdy przewidziane w grafiku jazd testowych" (poj_graf), modal, no
// close box: the 22 test-drive slots of one day with their bookings on a
// bar each; a row's "?" hands its vehicle back in nr_poj.
#pragma once
#include <QFrame>
#include <array>

#include "crm/vehicle/drive_schedule.h"
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::crm {

// The schedule entry over a booking: it can be dragged along its bar, and a
// drop puts it back where it was (nothing is rebooked here).
class LiniaZlec : public QFrame {
  Q_OBJECT

 public:
  explicit LiniaZlec(QWidget* parent);
  QString tag;
  QString comment;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QPoint home_;
  int grab_ = -1;
};

class DriveScheduleWindow : public ui::Window {
  Q_OBJECT

 public:
  DriveScheduleWindow(Context& cx, Date dt, QWidget* parent = nullptr);

  // Fills the rows and draws the bookings (each activation does).
  Q_INVOKABLE void redraw();
  Q_INVOKABLE void choose(int slot);  // a row's "?"
  int hour_marks() const { return marks_; }
  QWidget* bar(int slot) const { return bars_[static_cast<size_t>(slot - 1)]; }

 protected:
  void activated() override;

 private:
  void draw_marks();

  Context& cx_;
  Date dt_;
  std::array<QLineEdit*, kSlots> numbers_{}, descriptions_{};
  std::array<QWidget*, kSlots> bars_{};
  std::array<QPushButton*, kSlots> buttons_{};
  std::array<double, kSlots> vehicles_{};
  QWidget* marks_box_ = nullptr;
  int marks_ = 0;
};

void register_drive_schedule(Registry& r);

}  // namespace qel::crm
