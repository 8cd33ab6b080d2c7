// Deletes every top-level window a test left open, before its context goes.
#pragma once
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace qel::testkit {

// Only windows of no other widget: a combo box's popup is a top-level window
// its combo box still points at, and deleting it first (the list comes in no
// set order) leaves the combo box to hide a popup that is gone.
inline void close_open_windows() {
  std::vector<QPointer<QWidget>> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!w->parentWidget()) open.emplace_back(w);
  for (auto& w : open) delete w.data();
}

}  // namespace qel::testkit
