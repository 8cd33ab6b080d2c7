#include "platform/ui/key_fraction.h"

#include <gtest/gtest.h>

namespace qel::ui {
namespace {

TEST(KeyFraction, PlacesKeysBetweenTheEnds) {
  struct Case {
    std::string first, last, key;
    double fraction;
  };
  for (const Case& c : std::vector<Case>{
           {"AAAA0000", "AAAA9999", "AAAA0000", 0},
           {"AAAA0000", "AAAA9999", "AAAA9999", 1},
           {"AAAA0000", "AAAA9999", "AAAA5000", 0.5555},  // '5' lies 5/9 of the way
           {"AAAA0000", "AAAA9999", "AAAB0000", 1},       // outside: held to the ends
           {"AAAA0000", "AAAA9999", "AAA", 0},
           {"ZZ", "AA", "MM", 0.52},  // descending: from the greater to the smaller
           {"SAME", "SAME", "SAME", 0},
       })
    EXPECT_NEAR(key_fraction(c.first, c.last, c.key), c.fraction, 0.01) << c.key;
}

TEST(KeyFraction, TheKeyAtAFractionLiesThere) {
  const std::string first("TOWAR 1\0\0\0", 10), last("TOWAR 9999", 10);
  for (double f : {0.0, 0.1, 0.5, 0.9, 1.0}) {
    const std::string key = key_at_fraction(first, last, f);
    EXPECT_EQ(key.size(), 10u);
    EXPECT_EQ(key.substr(0, 6), "TOWAR ");
    EXPECT_NEAR(key_fraction(first, last, key), f, 1e-6) << f;
    EXPECT_GE(key, first);
    EXPECT_LE(key, last);
  }
}

}  // namespace
}  // namespace qel::ui
