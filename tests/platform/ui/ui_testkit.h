// Helpers of the window tests: typing text that may hold Polish letters,
// finding controls by objectName, and a guard that ends a modal loop a test
// failed to end, so that no test can hang.
#pragma once
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace qel::ui::testing {

// QTest::keyClicks aborts on letters outside Latin-1: send events carrying the text.
inline void type_text(QWidget* w, const QString& s) {
  for (QChar ch : s) {
    Qt::Key key = ch.unicode() < 0x80 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, w, key, QString(ch), Qt::NoModifier);
  }
}

template <class T = QWidget>
T* child(QObject* root, const char* name) {
  T* w = root->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << "no control named " << name;
  return w;
}

// Shows a window and waits until it is active, so that focus and keys work.
inline bool show_active(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  w->activateWindow();
  return QTest::qWaitForWindowActive(w, 2000);
}

// Ends every modal loop after `ms` of real time and marks the test failed.
class ModalGuard {
 public:
  explicit ModalGuard(int ms = 5000) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      ADD_FAILURE() << "a modal window was still open";
      while (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    timer_.start(ms);
  }

 private:
  QTimer timer_;
};

}  // namespace qel::ui::testing
