#include "platform/ui/number_delegate.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/text_box.h"

namespace qel::ui {

namespace {

constexpr const char* kOpenedWith = "qel_opened_with";

}  // namespace

NumberDelegate::NumberDelegate(int width, int decimals, QObject* parent)
    : QStyledItemDelegate(parent), width_(width), decimals_(decimals) {}

QWidget* NumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
  auto* e = new QLineEdit(parent);
  number_box(e, width_, decimals_);
  return e;
}

void NumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  QStyledItemDelegate::setEditorData(editor, index);
  if (auto* e = qobject_cast<QLineEdit*>(editor)) e->setProperty(kOpenedWith, e->text());
}

bool NumberDelegate::eventFilter(QObject* editor, QEvent* e) {
  // A number box keeps the focus while it holds a part of a number; given
  // up, it holds the text it opened with (or none), so that it lets go.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
      box->setText(box->property(kOpenedWith).toString());
      if (!box->hasAcceptableInput()) box->clear();
    }
  return QStyledItemDelegate::eventFilter(editor, e);
}

}  // namespace qel::ui
