// The attendance register window `rej_czas` "Rejestr czasu pracy" (held
// in `rjc_obj`): today's date line, a clock, today's registrations, an
// information line for refusals and the buttons "WEJŚCIE", "WYJŚCIE" and
// "Zamknij rejestr" (a right click on it opens the read-only view of LOB).
// Each button runs the login and registers the person who logged in. Its
// timers run on the context's clock: the clock every 250 ms, the list every
// 20 s, the closing countdown of 100 s, and the clearing of the information
// line every 2 s (5 s after a refusal). No control box: it closes by its
// button or by the countdown.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/clock_timer.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace Ui {
class AttendanceWindow;
}

namespace qel::shell::services {

class AttendanceWindow : public ui::Window {
 public:
  explicit AttendanceWindow(Context& cx, QWidget* parent = nullptr);
  ~AttendanceWindow() override;

  QLabel& date_line() { return *date_; }
  QLabel& clock_line() { return *clock_; }
  QTableWidget& list() { return *list_; }
  QLineEdit& info_line() { return *info_; }
  QPushButton& entry_button() { return *in_; }
  QPushButton& exit_button() { return *out_; }
  QPushButton& close_button() { return *close_; }
  ui::ClockTimer& clock_timer() { return *t_clock_; }
  ui::ClockTimer& list_timer() { return *t_list_; }
  ui::ClockTimer& countdown() { return *t_close_; }
  ui::ClockTimer& info_timer() { return *t_info_; }

  // "WEJŚCIE" ("I") and "WYJŚCIE" ("O").
  void press(std::string_view dr);
  // Reads tb_time into the list (the rows lp_time counts).
  void read_list();
  // ref_tim: "ON" sets the three timers to 250 ms, 20 s and 100 s; else stops them.
  void ref_tim(std::string_view dir);
  // Refreshing the window as a whole: ref_ob and the list read again.
  void refresh_all();
  // admin_opc: the read-only view of LOB from ten records before its last.
  QWidget* admin_opc();

 protected:
  void activated() override;

 private:
  void show_time();
  void tell(const std::string& why);

  Context& cx_;
  std::unique_ptr<Ui::AttendanceWindow> ui_;  // the layout (attendance_window.ui)
  QLabel *date_, *clock_;
  QTableWidget* list_;
  QLineEdit* info_;
  QPushButton *in_, *out_, *close_;
  ui::ClockTimer *t_clock_, *t_list_, *t_close_, *t_info_;
};

// Prepares the register (LOB, KODY, tb_time) and opens the window under
// `rjc_obj`; null when LOB cannot be had.
AttendanceWindow* rej_czas(Context& cx);

}  // namespace qel::shell::services
