// The arithmetic of a reservation line, free of tables and windows: what a
// typed quantity proposes to reserve, what is still to be ordered, and the
// price rules of the line panel (two discounts bounded by a limit, the
// realisation and gross prices, the margin warning).
#pragma once
#include <string>

namespace qel::service {

// Issued quantity of a line: gotowe + realizacja.
inline double issued(double gotowe, double realizacja) {
  return gotowe + realizacja;
}

// The reservation a typed quantity proposes: MIN(MAX(quantity - issued, 0),
// available). A cost estimate (type "K") proposes nothing: false.
bool propose_reservation(const std::string& typ_zlec, double quantity, double issued,
                         double available, double& reservation);

// "Do zamów.": MAX(quantity - issued - reservation, 0); 0 for a temporary line.
double to_order(double quantity, double issued, double reservation, bool temporary = false);

// What a save may reserve against the card: MAX(MIN(stan_dp + x, wanted), 0),
// x being the line's reservation already taken off stan_dp.
double reservable(double stan_dp, double current, double wanted);

// What a top-up may add: MIN(shortfall, MAX(MIN(stan, stan_dp), 0)), never negative.
double top_up_amount(double shortfall, double stan, double stan_dp);

struct Prices {
  double retail = 0;  // "Cena detal."
  double r1 = 0, r2 = 0;
  double realisation = 0;  // "Cena realizacji"
  double gross = 0;
  double vat = 0;    // the goods' rate; exempt and not subject (< 0) count as 0
  double limit = 0;  // L = MAX(customer discount, user's limit)
};

// realisation = ROUND(retail * (100 - (r1 + r2)) / 100, 2), then the gross price.
void set_retail(Prices& p, double retail);
// Leaving r2: bounded by L - r1.
void leave_r2(Prices& p, double r2);
// Leaving the realisation price: r2 follows, bounded by L - r1.
void leave_realisation(Prices& p, double realisation);
// gross = ROUND(realisation * (100 + MAX(vat, 0)) / 100, 2).
void set_gross(Prices& p);

struct Margin {
  std::string text;
  bool red = false;
};
// The margin label: "Marża nieznana", a cost line's notice, or
// "Marża wynikowa: 2.9 %" (red below 5).
Margin margin_of(double realisation, double cost, bool cost_line);

// r2 as the margin refresh leaves it: the retail-to-realisation gap beyond r1.
double r2_from(double retail, double realisation, double r1);

// The order's price type: "D", "H" or "1".."9"; anything else is "D".
std::string price_type(const std::string& kod_ceny);

}  // namespace qel::service
