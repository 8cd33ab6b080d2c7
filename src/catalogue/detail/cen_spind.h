// The special prices cen_spind of one product without its window: the list
// CST of the product's entries in CENY_SPE (CS) by customer code with the
// customers' name lines, the current row with its customer, and the saving
// of the first price window and the deletion of an entry, both for the
// right D only. Entries are never created here.
//
// Prices are carried with the three decimals of CS, so that saving an entry
// unchanged keeps its third decimal.
#pragma once
#include <array>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kSpecialList = "CST";

struct SpecialProduct {
  double indeks = 0;
  std::string nazwa, nazwa_brd, jedn_miary;
  double vat = 22;  // when the product is missing
};

// The row of CST the list stands on, with its customer from ODB.
struct SpecialRow {
  bool present = false;
  double kontrahent = 0;
  std::array<std::string, 4> nazwa{};  // "niezdefiniowany" first when the customer is missing
  std::string nip;
  double cenas = 0, cenar = 0;
  std::string waluta;  // the retail price's currency
  Date data_str, data_waz;
  double rekord = 0;
};

// What the edit boxes hold.
struct SpecialEdit {
  double cenas = 0, cenar = 0;
  std::string waluta;  // as typed
  Date data_str, data_waz;
};

SpecialProduct special_product(Context& cx, double ind);
// CST made again from CS's second tag, on its first row. False when CS is not open.
bool build_special_prices(Context& cx, double ind);
SpecialRow current_special(Context& cx);

// "Zapisz": the entry of `row` (the row shown) gets the edit's prices, the
// currency for both prices, the dates as typed and the stamp; the list row
// follows. Refusals are told: without D, no row, customer 0 or 9999, both
// prices 0, a blank in the currency.
bool save_special_price(Context& cx, const SpecialRow& row, const SpecialEdit& e);
// "Usuń": after the question, the entry of the current row goes from CS and
// from the list. False when nothing was deleted.
bool delete_special_price(Context& cx, double ind);

}  // namespace qel::catalogue
