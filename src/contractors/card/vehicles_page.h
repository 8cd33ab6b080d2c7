// The card's page "Pojazdy klienta": the customer's vehicles in the car
// service (yellow its own, grey the others), the service orders of the
// chosen one and the parts lines of the chosen order coloured by their
// state, and "Nowy pojazd". Rebuilt at every activation.
#pragma once
#include "contractors/card/card_page.h"
#include "contractors/card/vehicles.h"

class QTableWidget;

namespace qel {
class Context;
}

namespace qel::contractors {

class VehiclesPage : public CardPage {
  Q_OBJECT

 public:
  VehiclesPage(Context& cx, double code, QWidget* parent = nullptr);

  const CustomerVehicles& data() const { return data_; }
  QTableWidget* vehicle_list() const { return poj_; }
  QTableWidget* order_list() const { return zlc_; }
  QTableWidget* line_list() const { return rez_; }

  void fill() override;
  // The card's first two name lines, for the new-vehicle window's label.
  Q_INVOKABLE void nowy_pojazd();

 private:
  void show_vehicles();
  void show_orders();
  void show_lines();

  CustomerVehicles data_;
  QTableWidget* poj_ = nullptr;
  QTableWidget* zlc_ = nullptr;
  QTableWidget* rez_ = nullptr;
};

}  // namespace qel::contractors
