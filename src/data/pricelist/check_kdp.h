// check_kdp: one row of a supplier price list carried over to the goods
// cards with its producer code, their stock cards in the current warehouse
// and their foreign-currency price records. Called once per row by the
// price-list window (the import of a list and the update of internal prices),
// which counts the cards treated in glob_lp.
//
// Formats S, U, F, V and T match the code exactly (padded to 20 characters)
// and write the stock card's retail price; every other format matches the
// first 18 characters and writes the card's flag, supplier, vehicle class,
// market code and discount slots. A card marked price-locked (status_2 "T")
// keeps its prices unless it has none yet (or, for T, the row's price is
// above 0). Besides its arguments the routine reads the values the window
// sets for the row: fl, grr, st_MB, cn_d, cn_t, dst_cen, wal_cen, and
// has_user. The tables are those open_all and open_mag opened (CN, MG, DEW).
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::data {

struct PriceRow {
  std::string tpp;  // format letter of the list
  std::string kdp;  // producer code; an empty one does nothing
  std::string naz;  // name (not used)
  double cs = 0;    // price
  std::string vt;   // VAT rate (not used)
  std::string kmr;  // category or market code
  std::string grp;  // group text
  double rbt = 0;   // discount in percent
  double minp = 0;  // package quantity
};

void check_kdp(Context& cx, const PriceRow& row);

}  // namespace qel::data
