// Answers a modal window a test expects, once it is open: a timer fired a
// fixed time after the call found nothing on a busy machine, and the modal
// loop then waited for ever.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace qel::ui::testing {

// Runs `act` on the first modal window of type T once it is active; fails the test and
// closes the modal windows when none opens within `ms`.
template <class T>
void on_modal(std::function<void(T*)> act, int ms = 20000) {
  auto* timer = new QTimer;
  QElapsedTimer since;
  since.start();
  QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), since, ms] {
    auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
    // Keys reach it only once it is the active window.
    if (w && QApplication::activeWindow() == w) {
      timer->stop();
      timer->deleteLater();
      act(w);
    } else if (since.elapsed() > ms) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the modal window did not open";
      while (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
  });
  timer->start(10);
}

}  // namespace qel::ui::testing
