#include "platform/ui/decimal_comma.h"

#include <QLineEdit>

namespace qel::ui {

void comma_is_point(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](QString t) {
    if (!t.contains(',')) return;
    const int at = e->cursorPosition();
    e->setText(t.replace(',', '.'));
    e->setCursorPosition(at);
  });
}

double typed_number(const QLineEdit* e) {
  QString t = e->text().trimmed();
  t.replace(',', '.');
  return t.toDouble();
}

}  // namespace qel::ui
