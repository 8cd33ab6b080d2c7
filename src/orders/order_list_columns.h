// What the header lists of both order windows show alike: the number
// columns, the delivery-terms column, the warehouse number in two digits and
// the lists' colours.
#pragma once
#include <QColor>
#include <string>
#include <vector>

#include "platform/ui/grid_column.h"

namespace qel::orders {

inline const QColor kGreen(0, 255, 0), kYellow(255, 255, 0), kGrey(192, 192, 192),
    kLight(240, 240, 240);

// A warehouse number in two digits ("01").
std::string two(double v);

// The order's number as "number/yy/description".
std::string plain_number(const ui::GridRow& r);
// As plain_number, an offer as "oferta: number".
std::string number_column(const ui::GridRow& r);

// The "Numer" column of a header list, as `number` writes it.
ui::GridColumn numer_column(std::string (*number)(const ui::GridRow&));
// The "Dost." column of the customer orders' lists, headed `header`.
ui::GridColumn dost_column(const char* header);

using Columns = std::vector<ui::GridColumn>;
Columns concat(Columns a, const Columns& b, const Columns& c);

}  // namespace qel::orders
