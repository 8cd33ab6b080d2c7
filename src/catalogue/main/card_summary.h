// The product card's summary of open business in the current warehouse:
// customer orders (ZMP_O), WZ issues (WYP) and supplier orders (ZMP_D) of
// one product, as the lines of the information box, and the reservations
// the car-service system holds (REZ, SPD of its database). "zero" releases
// those awaiting an order (SPD) into the available stock.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

// Quantities with two decimals, without leading blanks.
std::string qty_text(double v);

struct LineSums {
  int lines = 0;
  double ordered = 0;   // ilosc
  double reserved = 0;  // rezerwacja
  double realised = 0;  // realizacja
};

// Sums of the lines of `ind` in `alias` (tag 1 begins with the index).
LineSums line_sums(Context& cx, const char* alias, double ind);

// The four lines of customer orders, the four of WZ issues or the three of
// supplier orders, each ended by a carriage return.
std::string customer_order_lines(const LineSums& s);
std::string issue_lines(const LineSums& s);
std::string supplier_order_lines(const LineSums& s);

struct Summary {
  std::string text;      // the information box
  double orders_wz = 0;  // "Zam.odbiorców + WZ"
};
Summary warehouse_summary(Context& cx, double ind);

struct SiblingReservations {
  double service = 0;   // "Rezerw.na zlecen." (REZ)
  double awaiting = 0;  // "Oczek.na zlecenie" (SPD)
};
// Opens the car-service tables when ser_pth holds VUD.DBC; 0 and 0 otherwise.
SiblingReservations sibling_reservations(Context& cx, double ind);

// "zero": SPD reservations of `ind` in the current warehouse set to 0 and
// added to the stock card's stan_dp; the sum released.
double release_awaiting(Context& cx, double ind);

}  // namespace qel::catalogue
