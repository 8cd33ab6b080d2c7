// The product card of an operation, jux_info: modal and read-only; five
// pages of 20 rows (index, name, quantity per product, unit, issued,
// missing), the information line and "Rezygnacja"; Esc closes. Small enough
// to be built in code; the work is product_card.h's.
#pragma once
#include <array>

#include "platform/ui/window.h"
#include "production/card/product_card.h"

class QLineEdit;

namespace qel {
class Registry;
}

namespace qel::production {

class JuxInfoWindow : public ui::Window {
  Q_OBJECT

 public:
  JuxInfoWindow(Context& cx, double zl, double lp, QWidget* parent = nullptr);

  // The six cells of card row 1..100 (row n of page p is 20 x (p - 1) + n).
  QLineEdit* cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  const ProductCard& card() const { return card_; }

 private:
  ProductCard card_;
  std::array<std::array<QLineEdit*, 6>, kCardRows> cells_{};
};

void register_jux_info(Registry& r);

}  // namespace qel::production
