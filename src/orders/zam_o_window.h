// zam_o, "ZAMÓWIENIA OD ODBIORCÓW" (handle zamo_obj): modeless, single, on
// the orders frame. What the buttons do is CustomerOrders'; the window moves
// values between the controls and it.
#pragma once
#include <memory>
#include <string>

#include "orders/customer_orders.h"
#include "orders/orders_frame_window.h"

namespace qel::orders {

class ZamOWindow : public OrdersFrame {
  Q_OBJECT

 public:
  explicit ZamOWindow(Context& cx, QWidget* parent = nullptr);
  ~ZamOWindow() override;
  CustomerOrders& model() { return m_; }
  Q_INVOKABLE void refresh() override;
  Q_INVOKABLE void show_line() override;
  Q_INVOKABLE void nowe() override;
  Q_INVOKABLE void zapisz() override;
  Q_INVOKABLE void dodaj() override;

 private:
  void warehouse(int mg) override;
  void read_panel() override;
  void partner_typed(double kod) override;
  bool read_header();
  CustomerOrders m_;
  std::unique_ptr<ui::AliasGridSource> filt_src_;
  ui::GridView* filt_ = nullptr;  // the filtered list over ZMA_T
  std::string dost_chosen_;       // the delivery terms picked for the new order
};

}  // namespace qel::orders
