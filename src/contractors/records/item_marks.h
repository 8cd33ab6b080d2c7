// A customer's own marks for items (OZN_ODB, alias OZN): own code, own name,
// packaging and unit, read back by the electronic-invoice export. Several
// marks of one customer and item may stand side by side.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::contractors {

struct ItemMark {
  double indeks = 0;
  std::string oznaczenie, nazwa, jedn_miary;
  double opakowanie = 1;
  uint32_t rekord = 0;
};

// The customer's marks in key order (tag 1), deleted ones excepted.
std::vector<ItemMark> customer_marks(Context& cx, double customer);
// The proposal for a new mark of an item: its producer code, name, unit and
// packaging 1.
ItemMark proposed_mark(Context& cx, double indeks);
// Whether a mark may be stored: an own code or an own name, and packaging
// other than 0.
bool mark_complete(const ItemMark& m);
// Appends the mark (own code cut to 20); false when incomplete or not added.
bool store_mark(Context& cx, double customer, const ItemMark& m);
bool delete_mark(Context& cx, uint32_t rekord);

}  // namespace qel::contractors
