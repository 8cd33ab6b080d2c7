// zam_o_dr "Wydruk zamówienia": the customer order's printout, modal, built
// in code; the work order_form_print.h's.
#pragma once
#include "orders/order_form_print.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::orders {

class ZamODrWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamODrWindow(Context& cx, const OrderPrintForm& form, QWidget* parent = nullptr);
  const OrderPrintForm& form() const { return f_; }
  // "Drukuj" (to `pdf` instead of the printer when named); the window stays open.
  bool drukuj(const std::string& pdf = {});

 private:
  void show_form();
  void read_form();

  Context& cx_;
  OrderPrintForm f_;
};

void register_zam_o_dr(Registry& r);

}  // namespace qel::orders
