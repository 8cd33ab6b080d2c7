// The services' window tests: the services fixture, and every window a test
// left open deleted before its context goes (their timers run on its clock).
#pragma once
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "services_fixture.h"

namespace qel::shell::services {

class WindowsTest : public ServicesTest {
 protected:
  ~WindowsTest() override {
    std::vector<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets()) open.emplace_back(w);
    for (auto& w : open) delete w.data();  // a window deleted with its parent is null here
  }
  template <class T>
  static T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
};

}  // namespace qel::shell::services
