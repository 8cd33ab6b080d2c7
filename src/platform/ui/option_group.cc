#include "platform/ui/option_group.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace qel::ui {

OptionGroup::OptionGroup(QWidget* parent, Qt::Orientation o)
    : QFrame(parent),
      layout_(new QBoxLayout(o == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                             this)),
      group_(new QButtonGroup(this)) {
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { emit changed(id); });
}

QRadioButton* OptionGroup::add_option(const std::string& name, const std::string& caption) {
  auto* b = new QRadioButton(QString::fromStdString(caption), this);
  b->setObjectName(QString::fromStdString(name));
  group_->addButton(b, count() + 1);
  layout_->addWidget(b);
  return b;
}

QRadioButton* OptionGroup::option(int n) const {
  return qobject_cast<QRadioButton*>(group_->button(n));
}

int OptionGroup::count() const {
  return static_cast<int>(group_->buttons().size());
}

int OptionGroup::value() const {
  int id = group_->checkedId();
  return id < 0 ? 0 : id;
}

void OptionGroup::set_value(int n) {
  if (QRadioButton* b = option(n)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last button by itself.
  if (QAbstractButton* on = group_->checkedButton()) {
    group_->setExclusive(false);
    on->setChecked(false);
    group_->setExclusive(true);
  }
}

}  // namespace qel::ui
