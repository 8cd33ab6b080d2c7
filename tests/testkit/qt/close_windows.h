// Deletes every top-level window a test left open, before its context goes.
#pragma once
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace qel::testkit {

inline void close_open_windows() {
  std::vector<QPointer<QWidget>> open;
  for (QWidget* w : QApplication::topLevelWidgets()) open.emplace_back(w);
  for (auto& w : open) delete w.data();
}

}  // namespace qel::testkit
