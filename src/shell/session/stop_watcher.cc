#include "shell/session/stop_watcher.h"

#include <QCloseEvent>

#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/countdown_line.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_registry.h"

namespace qel::shell::session {

namespace {

constexpr int kBoxMs = 5000;

std::string code_of(std::string_view code) {
  return text::upper(text::left(text::alltrim(code), 3));
}

}  // namespace

std::string countdown_text(double seconds) {
  const double minutes = text::round_half(seconds / 60, 0);
  return "Krótka przerwa techniczna, wyjdź z programu...  (pozostało minut: " +
         text::alltrim(text::str(minutes)) + ")   " + text::str(seconds, 8);
}

StopWatcher::StopWatcher(Context& cx, std::string code)
    : cx_(cx),
      code_(code_of(code)),
      timer_(new ui::ClockTimer(cx.clock(), kIdleMs, this)),
      line_(new ui::CountdownLine(this)) {
  setObjectName("stop_sys");
  setAttribute(Qt::WA_DeleteOnClose);
  timer_->set_handler([this] { tick(); });
}

StopWatcher::~StopWatcher() = default;

void StopWatcher::closeEvent(QCloseEvent* e) {
  timer_->stop();
  line_->clear();
  QWidget::closeEvent(e);
}

// Only after the check at opening, whose box may wait on the clock.
void StopWatcher::start_polling() {
  timer_->start();
}

int StopWatcher::interval() const {
  return timer_->interval();
}

std::string StopWatcher::line_text() const {
  return line_->text().toStdString();
}

bool StopWatcher::check_start() {
  const auto file = find_stop_file(cx_, code_);
  if (file.empty()) return true;
  minutes_ = read_stop_minutes(file);
  if (minutes_ >= 2 || minutes_ == 0) return true;  // kUnread lets the start go on
  tell_break(1);
  end_program();
  return false;
}

void StopWatcher::tick() {
  if (ended_) return;
  const auto file = find_stop_file(cx_, code_);
  if (file.empty()) {
    deadline_ = {};
    timer_->set_interval(kIdleMs);
    line_->clear();
  } else {
    minutes_ = read_stop_minutes(file);
    countdown_step(file);
  }
  if (!ended_ && cx_.session) cx_.session->flush();
}

void StopWatcher::countdown_step(const std::filesystem::path& file) {
  const int m = minutes_;
  const DateTime now = cx_.clock().now();
  if (m < 0) {
    tell_break(3);
    end_program();
  } else if (m == 0) {
    write_stop_minutes(file, minutes_text(kDefaultBreak));
  } else if (m <= 98 && !counting()) {
    deadline_ = now.plus_msecs(int64_t{m} * 60000);
    timer_->set_interval(kCountdownMs);
  } else if (counting() && now >= deadline_) {
    write_stop_minutes(file, "-1");
    end_program();
  } else if (counting()) {
    const double s = DateTime::seconds_between(now, deadline_);
    line_->show_text(countdown_text(s));
    const int n = static_cast<int>(text::round_half(s / 60, 0));
    if (n >= 1 && n <= 98 && n != m) write_stop_minutes(file, minutes_text(n));
  }
}

void StopWatcher::tell_break(int kod) {
  timer_->stop();  // a box waits inside a tick: no second tick meanwhile
  if (!cx_.dialogs) return;
  ui::MessageRequest r;
  r.text = "Przepraszam ale spróbuj ponownie za kilka minut...";
  r.title = "TRWA KRÓTKA PRZERWA TECHNICZNA (kod." + std::to_string(kod) + ")";
  r.timeout_ms = kBoxMs;
  cx_.dialogs->message(r);
}

void StopWatcher::end_program() {
  ended_ = true;
  timer_->stop();
  line_->clear();
  if (cx_.windows && cx_.windows->find(kWatcherHandle) == this) cx_.windows->close(kWatcherHandle);
  deleteLater();
  data::end_program(cx_);
}

bool stop_sys(Context& cx, std::string_view code) {
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  if (cx.windows->is_open(kWatcherHandle)) return true;  // one watcher per run
  auto* w = new StopWatcher(cx, std::string(code));
  if (!w->check_start()) return false;
  cx.windows->put(kWatcherHandle, w);
  w->start_polling();
  return true;
}

}  // namespace qel::shell::session
