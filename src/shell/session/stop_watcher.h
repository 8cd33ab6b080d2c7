// The technical-break watcher `stop_sys`: an invisible window kept under
// `stop_obj` for the whole run, with a timer on the context's clock. It polls
// the break file (stop_file.h) every 30 seconds; an announced break starts a
// countdown of its own, polled every 5 seconds and shown on the countdown
// line over all windows, and its end ends the program. The end goes through
// data::end_program: every table closed, then the runtime's end hook (which
// the program sets to stop its event loop); runtime(cx).ended tells the
// caller that the program has ended.
#pragma once
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "shell/session/stop_file.h"

namespace qel {
class Context;
namespace ui {
class ClockTimer;
class CountdownLine;
}  // namespace ui
}  // namespace qel

namespace qel::shell::session {

inline constexpr const char* kWatcherHandle = "stop_obj";
inline constexpr int kIdleMs = 30000;
inline constexpr int kCountdownMs = 5000;
inline constexpr int kDefaultBreak = 20;  // minutes written over an empty announcement

class StopWatcher : public QWidget {
  Q_OBJECT

 public:
  StopWatcher(Context& cx, std::string code);
  ~StopWatcher() override;

  // The check at opening: false when a break under way forbids the start
  // (its message shown, the program ended).
  bool check_start();
  void start_polling();
  // One poll of the timer.
  void tick();

  int minutes() const { return minutes_; }  // last read; kUnread while unread
  bool counting() const { return !deadline_.empty(); }
  DateTime deadline() const { return deadline_; }
  int interval() const;
  std::string line_text() const;

 protected:
  // A closed watcher polls no more, even before it is deleted.
  void closeEvent(QCloseEvent* e) override;

 private:
  void countdown_step(const std::filesystem::path& file);
  // Shows the break message "(kod.<n>)", which closes after 5 seconds.
  void tell_break(int kod);
  void end_program();

  Context& cx_;
  std::string code_;
  int minutes_ = kUnread;
  DateTime deadline_;
  ui::ClockTimer* timer_;
  ui::CountdownLine* line_;
  bool ended_ = false;
};

// The countdown line for `seconds` left.
std::string countdown_text(double seconds);

// `stop_sys`: opens the watcher for `code` (upper-cased, three characters)
// and starts its timer; false when the program ended at once.
bool stop_sys(Context& cx, std::string_view code);

}  // namespace qel::shell::session
