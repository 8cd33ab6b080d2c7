// zam_d, "ZAMÓWIENIA DO DOSTAWCÓW" (handle zamd_obj): modeless, single, on
// the orders frame. What the buttons do is SupplierOrders'; the window moves
// values between the controls and it.
#pragma once

#include "orders/orders_frame_window.h"
#include "orders/supplier_orders.h"

namespace qel::orders {

class ZamDWindow : public OrdersFrame {
  Q_OBJECT

 public:
  explicit ZamDWindow(Context& cx, QWidget* parent = nullptr);
  SupplierOrders& model() { return m_; }
  Q_INVOKABLE void refresh() override;
  Q_INVOKABLE void show_line() override;
  Q_INVOKABLE void nowe() override;
  Q_INVOKABLE void zapisz() override;
  Q_INVOKABLE void dodaj() override;

 private:
  void warehouse(int mg) override;
  void partner_typed(double kod) override;
  SupplierOrders m_;
};

}  // namespace qel::orders
