// Acts on the modal window a test expects, as soon as it is shown. A timer
// fired a fixed time after the call could find nothing yet on a busy machine,
// and the modal loop then waited until the test's time-out.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace qel::testkit {

// The act must close the window. A window left open, another kind, or none
// within `ms` fails the test and is closed, so that nothing waits for ever.
template <class W>
void when_shown(std::function<void(W&)> act, int ms = 20000) {
  auto* poll = new QTimer;
  QElapsedTimer since;
  since.start();
  QObject::connect(poll, &QTimer::timeout, [poll, since, ms, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* w = dynamic_cast<W*>(modal)) {
      poll->stop();
      poll->deleteLater();
      // Keys reach it once it is active; without a window manager it may
      // never be, and the act goes on.
      (void)QTest::qWaitForWindowActive(w, 2000);
      QPointer<QDialog> open(w);
      act(*w);
      if (open && open->isVisible()) {
        ADD_FAILURE() << "the window stayed open";
        open->reject();
      }
      return;
    }
    if (since.elapsed() < ms) return;
    poll->stop();
    poll->deleteLater();
    ADD_FAILURE() << "the expected window did not come";
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
  });
  poll->start(10);
}

}  // namespace qel::testkit
