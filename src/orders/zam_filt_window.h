// zam_filt "Filtr zamówień od odbiorców": the customer-order filter, modal,
// built in code; the work order_filter.h's.
#pragma once
#include "orders/order_filter.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::orders {

class ZamFiltWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamFiltWindow(Context& cx, int mag, double ktr, QWidget* parent = nullptr);
  const OrderFilter& filter() const { return f_; }
  // "Ustaw filtr": closes unless nothing matched.
  Q_INVOKABLE void ustaw();
  Q_INVOKABLE void rezygnacja();
  // "?": the customer picker.
  Q_INVOKABLE void pick_customer();

 private:
  void show_boxes();
  void show_customer();

  Context& cx_;
  OrderFilter f_;
};

void register_zam_filt(Registry& r);

}  // namespace qel::orders
