#include "crm/desk/info_popup.h"

#include <QEvent>
#include <QPlainTextEdit>

namespace qel::crm {

InfoPopup::InfoPopup(QWidget* window, std::vector<QPlainTextEdit*> boxes)
    : QObject(window), window_(window), popup_(new QPlainTextEdit(window)) {
  popup_->setObjectName("pole_info_duzy");
  popup_->setReadOnly(true);
  popup_->setFrameShape(QFrame::Box);
  popup_->setLineWidth(2);
  popup_->hide();
  popup_->installEventFilter(this);
  for (QPlainTextEdit* b : boxes) {
    b->installEventFilter(this);
    b->viewport()->installEventFilter(this);
  }
}

void InfoPopup::show_for(QPlainTextEdit* box) {
  if (!box->isReadOnly() || box->toPlainText().isEmpty()) return;
  popup_->setPlainText(box->toPlainText());
  const QRect r = window_->rect();
  popup_->setGeometry(r.width() / 6, r.height() / 6, r.width() * 2 / 3, r.height() * 2 / 3);
  popup_->raise();
  popup_->show();
  popup_->setFocus();
}

bool InfoPopup::eventFilter(QObject* watched, QEvent* e) {
  if (watched == popup_) {
    if (e->type() == QEvent::FocusOut) popup_->hide();
    return false;
  }
  QObject* o = watched;
  auto* box = qobject_cast<QPlainTextEdit*>(o);
  if (!box && o->parent()) box = qobject_cast<QPlainTextEdit*>(o->parent());
  if (box && (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)) show_for(box);
  return false;
}

}  // namespace qel::crm
