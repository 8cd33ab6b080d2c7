// The card's page "Zamówienia klienta": the customer's orders of every
// warehouse (green open, yellow locked, grey another warehouse's) and the
// lines of the chosen one, with the two-state "nowe"/"zapisz" and "nowy
// zapis"/"Zapisz" entries. The work is customer_orders.h's.
#pragma once

#include "contractors/card/customer_order_list.h"
#include "contractors/card/order_book_page.h"

namespace qel::contractors {

class OrdersPage : public OrderBookPage {
  Q_OBJECT

 public:
  OrdersPage(Context& cx, double code, QWidget* parent = nullptr);

  const CustomerOrders& orders() const { return orders_; }

  void fill() override;  // the page's first activation
  Q_INVOKABLE void nowe();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void blokada();
  Q_INVOKABLE void dorezerwuj();
  Q_INVOKABLE void drukuj();
  Q_INVOKABLE void niezrealizowane();
  Q_INVOKABLE void nowy_zapis();
  Q_INVOKABLE void usun_zapis();
  Q_INVOKABLE void towar();
  Q_INVOKABLE void stany();

 private:
  void show_orders();
  void show_order() override;
  void show_item(double indeks);
  void header_boxes(bool editable) override;
  void line_boxes(bool editable);

  CustomerOrders orders_;
  double stan_ = 0, stan_dp_ = 0;
};

}  // namespace qel::contractors
