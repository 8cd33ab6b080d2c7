// The sixteen VAT slots of the register's per-rate fields, always in this
// order: thirteen positive rates with a net and a VAT, then 0, exempt (-1)
// and not subject (-2) with a net only.
#pragma once
#include <array>
#include <string>

namespace qel::deliveries {

inline constexpr int kSlots = 16;
inline constexpr int kPositive = 13;

// The rate a slot stands for (-1 zw, -2 np).
inline constexpr std::array<int, kSlots> kSlotRate = {24, 23, 22, 19, 12, 9, 8,  7,
                                                      6,  5,  4,  3,  2,  0, -1, -2};

// The slot's part of the field names: "22", "0", "zw", "np".
std::string slot_suffix(int slot);
// The slot of a VAT rate, -1 when it has none.
int slot_of(int rate);

// Values of one block: per-slot nets and VATs, plus what went to no slot.
struct RateBlock {
  std::array<double, kSlots> net{};
  std::array<double, kPositive> vat{};
  double other_net = 0, other_vat = 0;  // lines whose rate has no slot

  // Sums of the positive slots outside the pair shown, and the unslotted.
  double rest_net(int main, int partner) const;
  double rest_vat(int main, int partner) const;
  double gross() const;
};

// The pair of boxes the main rate shows: 23/8, 24/9, else 22/7.
int pair_partner(int main_rate);
int pair_main(int main_rate);

}  // namespace qel::deliveries
