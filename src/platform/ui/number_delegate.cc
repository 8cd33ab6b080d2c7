#include "platform/ui/number_delegate.h"

#include <QLineEdit>

#include "platform/ui/text_box.h"

namespace qel::ui {

NumberDelegate::NumberDelegate(int width, int decimals, QObject* parent)
    : QStyledItemDelegate(parent), width_(width), decimals_(decimals) {}

QWidget* NumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
  auto* e = new QLineEdit(parent);
  number_box(e, width_, decimals_);
  return e;
}

}  // namespace qel::ui
