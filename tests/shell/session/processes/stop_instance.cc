// One running instance of the program as far as the technical break goes:
// a context on a data folder, the break watcher opened as at start-up, and
// Qt's event loop until the watcher ends the program. Its clock is fast: a
// minute passes in <ms per minute> real milliseconds, and so do the
// watcher's polls and the boxes that close by themselves.
//
//   stop_instance <data folder> <drive c: folder> <ms per minute> <longest run ms>
//
// Prints "started" when the watcher waits, "countdown" when its countdown
// line first shows, "box: <title>" for every box and "end" when the program
// ends. Exit code 0: ended by the program; 5: still running at the longest
// run; 1: bad arguments.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/qt_clock.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/session/register_session.h"
#include "shell/session/stop_watcher.h"
#include "shell/settings/folder_settings.h"

namespace {

using namespace qel;

// Wall time sped up by `factor`; timers wait 1/factor of their time.
class FastClock : public Clock {
 public:
  explicit FastClock(double factor) : factor_(factor), start_(base_.now()), t0_(base_.ticks_ms()) {}
  DateTime now() const override { return start_.plus_msecs(ticks_ms()); }
  int64_t ticks_ms() const override {
    return static_cast<int64_t>(static_cast<double>(base_.ticks_ms() - t0_) * factor_);
  }
  TimerId start_timer(int ms, bool repeat, std::function<void()> fn) override {
    return qt_.start_timer(std::max(1, static_cast<int>(ms / factor_)), repeat, std::move(fn));
  }
  void stop_timer(TimerId id) override { qt_.stop_timer(id); }

 private:
  double factor_;
  SystemClock base_;
  DateTime start_;
  int64_t t0_;
  ui::QtClock qt_;
};

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The real boxes, each announced on stdout first.
class TellingDialogs : public ui::QtDialogs {
 public:
  using QtDialogs::QtDialogs;
  ui::Answer message(const ui::MessageRequest& r) override {
    say("box: " + r.title);
    return QtDialogs::message(r);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 1;
  const int ms_per_minute = std::atoi(argv[3]);
  const int longest = std::atoi(argv[4]);
  if (ms_per_minute <= 0 || longest <= 0) return 1;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", "/tmp/qel-xdg", 1);
  QApplication app(argc, argv);

  Context cx(std::make_shared<FastClock>(60000.0 / ms_per_minute));
  cx.set_data_dir(argv[1]);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.windows = std::make_shared<ui::WindowRegistry>();
  cx.dialogs = std::make_shared<TellingDialogs>(cx);
  cx.vars->declare(shell::settings::drive_variable('c'), Value(std::string(argv[2])));
  shell::session::register_session(cx.registry());
  data::runtime(cx).quit = [] {
    say("end");
    QCoreApplication::exit(0);
  };

  std::vector<Value> args = {Value("QEL")};
  cx.registry().find("stop_sys")->operator()(cx, args);
  if (data::runtime(cx).ended) return 0;
  say("started");

  QPointer<shell::session::StopWatcher> w =
      cx.windows->find_as<shell::session::StopWatcher>(shell::session::kWatcherHandle);
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (w && !w->line_text().empty()) {
      say("countdown");
      look.stop();
    }
  });
  look.start(20);
  QTimer::singleShot(longest, [] { QCoreApplication::exit(5); });
  return app.exec();
}
