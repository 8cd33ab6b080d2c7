// Whether this run can show windows: a widget application is running (the
// program, the window tests). Console fronts such as qelsh run without one,
// and the openers of the data layer's windows then do without their window.
#pragma once
#include <QApplication>

namespace qel::data {

inline bool has_windows() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace qel::data
