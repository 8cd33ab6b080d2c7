// ser_zam: a buyer's open customer-order lines, marked and moved onto the
// service order. Modal; "Rezygnacja" and Esc close it without changes.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/order_transfer/order_lines_transfer.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::service {

class SerZamWindow : public ui::Window {
  Q_OBJECT

 public:
  SerZamWindow(Context& cx, const TransferTarget& t);
  ~SerZamWindow() override;

  ui::GridView* grid() const { return grid_; }
  void bt_przenies();

 private:
  void refresh();

  Context& cx_;
  TransferTarget target_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
  QPushButton* move_ = nullptr;
};

void register_ser_zam(Registry& r);

}  // namespace qel::service
