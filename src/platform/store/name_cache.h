// Remembers where a name was found last, so that code naming the same
// aliases and fields row after row does not walk the list each time. Every
// hit is checked against the list itself, so a stale entry costs only a
// fresh search.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/text/ascii_case.h"

namespace qel::store {

template <int Slots>
class NameCache {
 public:
  static_assert((Slots & (Slots - 1)) == 0, "a power of two");

  // The remembered position of `name`, or -1.
  int get(std::string_view name) const { return at_[slot(name)]; }
  void put(std::string_view name, int where) const { at_[slot(name)] = where; }

  // Where `name` is kept, whatever the case of its letters.
  static size_t slot(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(text::upper_ascii(c))) * 16777619u;
    return (h ^ (h >> 15)) & (Slots - 1);
  }

 private:
  mutable std::array<int, Slots> at_ = [] {
    std::array<int, Slots> a{};
    a.fill(-1);
    return a;
  }();
};

}  // namespace qel::store
