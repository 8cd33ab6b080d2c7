// The customer card's vehicles page without its window: the customer's
// vehicles in the car-service vehicle file MAIN, the service orders of one
// vehicle (ZLC) and the parts lines of one order (REZ) with their state
// letter, empty lines being removed from REZ on the way.
//
// The aliases ZLC and REZ are shared with the production system: the page
// reads and deletes only when both are the car service's tables (the files
// beside MAIN, the database of ser_pth), opening them again from ser_pth
// otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct Vehicle {
  double pozycja = 0, wlasciciel = 0, uzytkownik = 0;
  std::string marka, model_typ, model, wersja, nr_rej_pl, nr_nadwoz, nr_silnika, owner, tw, wlasny;
  Date dat_rej_pl;
};

struct ServiceOrder {
  double pozycja = 0, zlecenie = 0, licznik = 0;
  Date data;
  std::string typ_zlec, tw, status;
};

struct PartsLine {
  double indeks = 0, ilosc = 0, rezerwacja = 0, gotowe = 0, realizacja = 0, wydano = 0;
  double cenar = 0, cenas = 0, rabat = 0, rabat_dod = 0, magazyn = 0, system = 0;
  std::string kod_prod, nazwa, uwagi, tw, stat_sp, ext_op, stat_il;
  uint32_t rekord = 0;
};

// "G" issued and realised reach the quantity, "W" the rest is reserved, else "R".
std::string parts_state(double ilosc, double rezerwacja, double gotowe, double realizacja);
// The order list's "Rodzaj" and "Uwagi" and the line list's "Mag." and "Info".
std::string order_kind_text(const std::string& typ_zlec);
std::string order_remarks_text(const ServiceOrder& o);
std::string line_warehouse_text(const PartsLine& l);
std::string line_info_text(const PartsLine& l);

// Opens the car service's database from ser_pth when ZLC is not open or is
// not the car service's; false (nothing said) when it is still not there.
bool car_service_open(Context& cx);

class CustomerVehicles {
 public:
  explicit CustomerVehicles(Context& cx) : cx_(cx) {}

  // The page's activation: the lists built again, the first vehicle and
  // its first order chosen.
  void fill(double customer);
  void choose_vehicle(int row);
  void choose_order(int row);

  const std::vector<Vehicle>& vehicles() const { return vehicles_; }
  const std::vector<ServiceOrder>& orders() const { return orders_; }
  const std::vector<PartsLine>& lines() const { return lines_; }
  double vehicle() const { return vehicle_; }
  double order() const { return order_; }
  // The chosen order is active (status N): its lines are coloured.
  bool order_active() const;

 private:
  void load_orders();
  void load_lines();

  Context& cx_;
  bool open_ = false;
  std::vector<Vehicle> vehicles_;
  std::vector<ServiceOrder> orders_;
  std::vector<PartsLine> lines_;
  double vehicle_ = 0, order_ = 0;
  int order_row_ = -1;
};

}  // namespace qel::contractors
