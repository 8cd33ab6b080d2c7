// The product card of an operation, jux_info, without its window: the bill
// of materials of the operation's product with each component's quantity
// per product, what was issued to the operation over all warehouses and
// what is still missing for the operation's whole quantity (pok_sklad).
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::production {

inline constexpr int kCardRows = 100;  // five pages of 20

struct CardRow {
  double indeks = 0;
  std::string nazwa = "brak", jm;
  bool red = false;            // the component is itself a kit
  bool issued_hidden = false;  // a kit that is no service
  double per_unit = 0;         // rounded to 3 decimals
  double issued = 0;           // rounded to 3 decimals
  std::string missing;         // "" when nothing is missing
};

struct ProductCard {
  double zlecenie = 0, lp = 0, ilosc = 0, indeks = 0;
  std::string title, info;
  std::vector<CardRow> rows;  // at most kCardRows
};

// The card of operation `lp` of order `zl`; CNZ left on the product.
ProductCard load_product_card(Context& cx, double zl, double lp);

}  // namespace qel::production
