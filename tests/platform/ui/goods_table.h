// A goods table made through the store for the grid tests: TOWARY.DBF with
// its structural index (tags INDEKS, NAZWA and USLUGI FOR service items).
// Record n: index 1000 + n, a name that sorts in another order, every
// seventh a service item ("U"), status_5 the last digit of n.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::ui::testing {

inline std::string goods_name(int n, int count) {
  // A permutation of 1..count, so that the name order differs from the index order.
  long long k = (static_cast<long long>(n) * 7919) % count + 1;
  return "Towar " + std::to_string(k);
}

// Makes the table in `dir` through a session of its own; false on failure.
inline bool make_goods(const std::filesystem::path& dir, int count) {
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir);
  store::Session s(cx);
  store::Structure st = {
      {"INDEKS", 'N', 8, 0}, {"NAZWA", 'C', 30, 0}, {"UZUP", 'C', 10, 0}, {"STATUS_5", 'C', 1, 0}};
  if (!s.create(dir / "towary.dbf", st, "TOWARY")) return false;
  for (int n = 1; n <= count; ++n) {
    if (!s.append_blank()) return false;
    if (!s.replace({}, {{"indeks", Value(1000 + n)},
                        {"nazwa", Value(goods_name(n, count))},
                        {"uzup", Value(std::string(n % 7 == 0 ? "U" : " "))},
                        {"status_5", Value(std::to_string(n % 10))}}))
      return false;
  }
  store::WorkArea& wa = *s.cur();
  return s.index_on(wa, "INDEKS", "indeks") && s.index_on(wa, "NAZWA", "UPPER(nazwa)") &&
         s.index_on(wa, "USLUGI", "UPPER(nazwa)", "uzup = 'U'");
}

}  // namespace qel::ui::testing
