// Finding a control by objectName and type under any widget, for widgets
// that are no ui::Window (which has child<W>() of its own).
#pragma once
#include <QObject>
#include <string_view>

#include "platform/ui/utf8.h"

namespace qel::ui {

// Null when there is none, or it is of another type.
template <class W>
W* child(const QObject& parent, std::string_view name) {
  return parent.findChild<W*>(q(name));
}

}  // namespace qel::ui
