// anal_zam "Historia zamówień": every order line of one item in the current
// warehouse, modal, built in code; the work order_history.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::orders {

class AnalZamWindow : public ui::Window {
  Q_OBJECT

 public:
  AnalZamWindow(Context& cx, double ind, QWidget* parent = nullptr);
  ~AnalZamWindow() override;
  ui::GridView* suppliers() const { return upper_; }
  ui::GridView* customers() const { return lower_; }
  // "Tylko niezrealizowane".
  Q_INVOKABLE void tylko_niezrealizowane();

 private:
  Context& cx_;
  double ind_;
  std::unique_ptr<ui::AliasGridSource> upper_src_, lower_src_;
  ui::GridView* upper_ = nullptr;
  ui::GridView* lower_ = nullptr;
};

void register_anal_zam(Registry& r);

}  // namespace qel::orders
