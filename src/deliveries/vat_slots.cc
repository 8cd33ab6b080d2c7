/*
 * Turns VAT rates into slots and back by their place in kSlotRate, and totals a block's amounts
 * unrounded, either whole or without the pair of rates on show.
 */
#include "deliveries/vat_slots.h"

namespace qel::deliveries {

// The table is indexed unchecked, so the slot must be 0 to 15. Slot 1 gives "23", slot 14 gives
// "zw".
std::string slot_suffix(int slot) {
  const int r = kSlotRate[static_cast<size_t>(slot)];
  if (r == -1) return "zw";
  if (r == -2) return "np";
  return std::to_string(r);
}

int slot_of(int rate) {
  for (int i = 0; i < kSlots; ++i)
    if (kSlotRate[static_cast<size_t>(i)] == rate) return i;
  return -1;
}

// With the pair 23 and 8, slots 1 and 6 are passed over; nets at 0, zw and np lie past kPositive
// and stay out.
double RateBlock::rest_net(int main, int partner) const {
  double sum = other_net;
  for (int i = 0; i < kPositive; ++i) {
    const int r = kSlotRate[static_cast<size_t>(i)];
    if (r != main && r != partner) sum += net[static_cast<size_t>(i)];
  }
  return sum;
}

double RateBlock::rest_vat(int main, int partner) const {
  double sum = other_vat;
  for (int i = 0; i < kPositive; ++i) {
    const int r = kSlotRate[static_cast<size_t>(i)];
    if (r != main && r != partner) sum += vat[static_cast<size_t>(i)];
  }
  return sum;
}

double RateBlock::gross() const {
  double sum = other_net + other_vat;
  for (double v : net) sum += v;
  for (double v : vat) sum += v;
  return sum;
}

int pair_main(int main_rate) {
  if (main_rate == 23) return 23;
  if (main_rate == 24) return 24;
  return 22;
}

int pair_partner(int main_rate) {
  if (main_rate == 23) return 8;
  if (main_rate == 24) return 9;
  return 7;
}

}  // namespace qel::deliveries
