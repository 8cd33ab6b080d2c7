// What the product-group windows share: buttons made in code by name, and
// lists whose headers do not sort.
#pragma once
#include <vector>

#include "platform/ui/grid_column.h"

class QPushButton;
class QWidget;

namespace qel::catalogue {

QPushButton* make_button(QWidget* parent, const char* name, const char* caption);
void no_orders(std::vector<ui::GridColumn>& cols);

}  // namespace qel::catalogue
