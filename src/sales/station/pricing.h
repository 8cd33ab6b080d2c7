// The line entry area's prices and how each recomputes the others (rules
// R1 to R7), the discount limit, the margin shown, and the goods lookup
// that fills the area for the document's customer and price type.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// The area's prices: B base (pole_cenas), L level (pole_cenas2), d document
// discount (pole_rab), e line discount (pole_rab1), N net (pole_cenar), G
// gross (pole_cenab), Nd net in the document currency (pole_cenat2), r the
// document rate (pole_kursu), C line-currency price (pole_cenat), k line
// rate (pole_kurs), v the VAT rate (pole_vat; negative counts as 0).
struct Prices {
  double B = 0, L = 0, d = 0, e = 0, N = 0, G = 0, Nd = 0, r = 0, C = 0, k = 0, v = 0;
  bool gross_red = false;
};

void r1_level_set(Prices& p);
void r2_discount_left(Prices& p, double limit);
void r3_net_typed(Prices& p);
void r4_gross_typed(Prices& p);
void r5_net_set(Prices& p);
void r6_currency_net_typed(Prices& p);
void r7_rate_left(Prices& p);

Prices read_prices(Context& cx);
void write_prices(Context& cx, const Prices& p);

// The larger of the customer's own discount rab_kl and the user's has_rabat_t.
double discount_limit(Context& cx);
// lab_marza's text for a cost and a net price.
std::string margin_text(double cost, double net);
// The price type of bt_c: "D" unless one of "DH123456789".
std::string price_type(const std::string& t);

// The goods lookup (pole_tow): index 0, or one the goods table lacks, clears the area.
void pole_tow(Context& cx, double ind);

// R8: the line currency picked or left.
void line_currency(Context& cx, const std::string& wl);

}  // namespace qel::sales
