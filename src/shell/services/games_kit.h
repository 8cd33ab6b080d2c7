// What the two pastimes of the "Rozrywka" popup (games1, games2) share:
// their window style (modal, always on top, centred), the date boxes, the
// way back to work and the colours of their drawings.
#pragma once
#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

#include "platform/core/date.h"
#include "platform/ui/window.h"

namespace qel::shell::services::games {

inline const ui::WindowStyle kOnTop{true, true, true, false};

QColor colour(uint32_t rgb);
// The date typed into a box (empty when it is none).
Date typed(const QLineEdit& box);
QLineEdit* date_box(QWidget* parent, const char* name, Date d);
// "Powrót do pracy": closes the window.
QPushButton* back_button(ui::Window* w);

}  // namespace qel::shell::services::games
