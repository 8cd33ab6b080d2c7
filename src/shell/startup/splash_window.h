// The splash window `starter`: no title bar, on top, centred, the system
// code, description, version and date each in a pair of labels; it never
// blocks the start-up. After 5 seconds the code moves above the
// description, which moves down; after 7 seconds it closes itself (both on
// the context's clock). The start-up keeps it under `spl_obj`.
#pragma once
#include <QLabel>

#include "platform/ui/clock_timer.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::startup {

inline constexpr const char* kSplashHandle = "spl_obj";
inline constexpr int kSplashCloseMs = 7000;
inline constexpr int kSplashMoveMs = 5000;

class Splash : public ui::Window {
  Q_OBJECT

 public:
  explicit Splash(Context& cx, QWidget* parent = nullptr);

  // Fills the labels from the version variables and starts the two timers.
  void start();
  bool moved() const { return moved_; }

 private:
  void change_layout();
  QLabel* add(const char* name, int x, int y, int w, int h, int size, bool bold);

  Context& cx_;
  QLabel *sys_, *sys2_, *opis_, *opis2_, *wersja_, *wersja2_, *data_, *data2_;
  ui::ClockTimer close_timer_, move_timer_;
  bool moved_ = false;
};

// Opens the splash without waiting; false without windows.
bool starter(Context& cx);

}  // namespace qel::shell::startup
