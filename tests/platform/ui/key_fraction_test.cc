#include "platform/ui/key_fraction.h"

#include <gtest/gtest.h>

#include "platform/store/cdx/key_encoding.h"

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
           {"AAAA0000", "AAAA9999", "AAAA5000", 0.5},  // digits are read as their number
           {"AAAA00", "AAAAZZ", "AAAAM0", 0.69},       // letters as bytes
           {"AAAA0000", "AAAA9999", "AAAB0000", 1},    // outside: held to the ends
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

// STR(indeks, 8) keys: right-aligned numbers are placed by their value.
TEST(KeyFraction, RightAlignedNumbersArePlacedByTheirValue) {
  const std::string first = "       1", last = "   50001";
  EXPECT_NEAR(key_fraction(first, last, "   25001"), 0.5, 1e-9);
  EXPECT_NEAR(key_fraction(first, last, "   47501"), 0.95, 1e-9);
  EXPECT_EQ(key_at_fraction(first, last, 0.95), "   47501");
  EXPECT_EQ(key_at_fraction(first, last, 0), first);
  EXPECT_EQ(key_at_fraction(first, last, 1), last);
  EXPECT_EQ(key_at_fraction("A0001", "A9001", 0.5), "A4501");  // zero padded after a prefix
}

// Numbers 1..50000 as index keys: a byte guess puts the middle near 200.
TEST(KeyFraction, NumericKeysArePlacedByTheirValue) {
  const std::string first = cdx::numeric_key(1), last = cdx::numeric_key(50001);
  EXPECT_NEAR(key_fraction(first, last, cdx::numeric_key(25001), true), 0.5, 1e-9);
  EXPECT_NEAR(key_fraction(first, last, cdx::numeric_key(-5), true), 0, 1e-9);
  for (double f : {0.0, 0.25, 0.9, 1.0})
    EXPECT_NEAR(cdx::decode_numeric_key(key_at_fraction(first, last, f, true)), 1 + f * 50000,
                1e-6);
  const std::string high = cdx::numeric_key(-3), low = cdx::numeric_key(7);  // descending
  EXPECT_NEAR(key_fraction(high, low, cdx::numeric_key(2), true), 0.5, 1e-9);
}

}  // namespace
}  // namespace qel::ui
