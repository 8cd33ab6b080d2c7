// The supplier card's page "Zamówienia ulokowane": the supplier's orders of
// every warehouse (green open, yellow closed, grey another warehouse's),
// the lines of the chosen one, the two-state "nowe"/"zapisz" and "nowy
// zapis"/"Zapisz" entries, the deletions, the switch and the printout.
#pragma once

#include "contractors/card/order_book_page.h"
#include "contractors/card/supplier_order_list.h"

namespace qel::contractors {

class SupplierOrdersPage : public OrderBookPage {
  Q_OBJECT

 public:
  SupplierOrdersPage(Context& cx, double code, QWidget* parent = nullptr);

  const SupplierOrders& orders() const { return orders_; }

  void fill() override;  // the card's opening and after a new order
  void select(int row);
  Q_INVOKABLE void nowe();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void blokada();
  Q_INVOKABLE void drukuj();
  Q_INVOKABLE void nowy_zapis();
  Q_INVOKABLE void usun_zapis();
  Q_INVOKABLE void towar();
  Q_INVOKABLE void stany();

 private:
  void show_orders();
  void show_order() override;
  void show_item(double indeks);
  void header_boxes(bool editable) override;

  SupplierOrders orders_;
};

}  // namespace qel::contractors
