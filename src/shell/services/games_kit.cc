#include "shell/services/games_kit.h"

#include "platform/text/format.h"

namespace qel::shell::services::games {

QColor colour(uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Date typed(const QLineEdit& box) {
  return text::ctod(box.text().toStdString()).value_or(Date());
}

QLineEdit* date_box(QWidget* parent, const char* name, Date d) {
  auto* b = new QLineEdit(QString::fromStdString(text::dtoc(d)), parent);
  b->setObjectName(name);
  b->setInputMask("9999.99.99");
  return b;
}

QPushButton* back_button(ui::Window* w) {
  auto* b = new QPushButton("Powrót do pracy", w);
  b->setObjectName("bt_powrot");
  QObject::connect(b, &QPushButton::clicked, w, [w] { w->close(); });
  return b;
}

}  // namespace qel::shell::services::games
