// Goods of a catalogue part code: the goods card found by its producer code
// or made under the next free index, its currency price from the main
// supplier price list and its stock card in the current warehouse.
//
// Several stations may load new codes at once: the code is looked for again,
// IND_FIR.MEM read afresh, the free index probed (one seek each) and the card
// appended, all under the goods table's file lock, so no index is taken
// twice and IND_FIR.MEM ends at the higher one.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

// The two lists that apply the rule: the catalogue window's answer, and the
// XFR part lists of the import.
enum class PartVariant { Catalogue, PartList };

struct PartCode {
  std::string code;   // normalised by the caller to 20 characters
  std::string flag;   // one character of the list
  std::string nazwa;  // the list's name, for a new card
};

struct PartGoods {
  double indeks = 0;  // 0: no card could be had (the error was reported)
  std::string nazwa;  // the card's own name, or the list's for a new card
  double cena = 0;    // the price list's net price
  std::string grupa = "  ";
  double cost = 0;    // stan_wz / stan, else cenaz, else cenad
  bool made = false;  // a new card was appended
};

// The code as the catalogue window normalises it: trimmed, upper-cased, padded to 20.
std::string catalogue_code(const std::string& code);

// Applies the rule to one list row; CN, DEW and MG stand on the goods' records.
PartGoods goods_of_part(Context& cx, const PartCode& part, PartVariant variant);

}  // namespace qel::service
