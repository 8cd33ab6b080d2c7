#include "catalogue/picker/group_window_kit.h"

#include <QPushButton>
#include <QString>

namespace qel::catalogue {

QPushButton* make_button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

void no_orders(std::vector<ui::GridColumn>& cols) {
  for (ui::GridColumn& c : cols) c.order.clear();
}

}  // namespace qel::catalogue
