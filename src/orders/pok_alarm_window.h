// pok_alarm: the stock alarm list of the current warehouse, modal, built in
// code; the work alarm_list.h's.
#pragma once
#include <memory>

#include "orders/alarm_list.h"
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

class PokAlarmWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit PokAlarmWindow(Context& cx, QWidget* parent = nullptr);
  ~PokAlarmWindow() override;
  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void wyslij();

 private:
  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
};

void register_pok_alarm(Registry& r);

}  // namespace qel::orders
