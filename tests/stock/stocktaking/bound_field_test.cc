// A field bound once for a loop: its numbers read off the record's bytes are
// the ones the store decodes, and its texts the trimmed values.
#include <gmock/gmock.h>

#include <cstring>

#include "stock/stocktaking/bound_field.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

class BoundFieldTest : public trade::testing::TradeTest {};

// Bit for bit, as a double compares: -0.0 and 0.0 apart.
bool same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(BoundFieldTest, NumbersOffTheBytesAreTheStoresValues) {
  ASSERT_TRUE(s().create_cursor("BFT", {{"KOD", 'C', 7, 0},
                                        {"ILOSC", 'N', 11, 3},
                                        {"NAZWA", 'C', 13, 0},
                                        {"CENA", 'F', 14, 4},
                                        {"SZT", 'N', 5, 0},
                                        {"OPCJA", 'N', 8, 2, 0x02}}));
  const double numbers[] = {0, -0.0, 1, -1, 12.345, -12.345, 9999999.999, -999999.999,
                            0.001, 0.1 + 0.2, 1.0 / 3, 123.4564999};
  for (double v : numbers) {
    ASSERT_TRUE(s().append_blank("BFT"));
    ASSERT_TRUE(s().replace("BFT", {{"ilosc", Value(v, 3)},
                                    {"cena", Value(v, 4)},
                                    {"szt", Value(static_cast<int>(v) % 1000)}}));
  }
  ASSERT_TRUE(s().append_blank("BFT"));  // blanks everywhere
  ASSERT_TRUE(s().append_blank("BFT"));
  ASSERT_TRUE(s().replace("BFT", {{"opcja", Value()}, {"kod", Value("  A b ")}}));
  const BoundField ilosc(s(), "BFT", "ilosc"), cena(s(), "BFT", "cena"), szt(s(), "BFT", "szt"),
      opcja(s(), "BFT", "opcja"), kod(s(), "BFT", "kod");
  int rows = 0;
  for (bool more = s().go_top("BFT"); more && !s().eof("BFT"); more = s().skip(1, "BFT")) {
    SCOPED_TRACE(rows);
    ++rows;
    for (const BoundField* f : {&ilosc, &cena, &szt, &opcja})
      EXPECT_TRUE(same(f->num(), f->value().number())) << f->num() << " " << f->value().number();
    EXPECT_EQ(kod.trimmed(), text::alltrim(kod.txt()));
  }
  EXPECT_EQ(rows, static_cast<int>(std::size(numbers)) + 2);
  // Off the records the store's own answer stands.
  s().go_bottom("BFT");
  s().skip(1, "BFT");
  ASSERT_TRUE(s().eof("BFT"));
  EXPECT_EQ(ilosc.num(), 0);
}

}  // namespace
}  // namespace qel::stock::testing
