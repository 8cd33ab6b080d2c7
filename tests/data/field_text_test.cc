// The rebuild's reading of field texts.
#include <gtest/gtest.h>

#include "data/catalogue/field_text.h"

namespace qel::data {
namespace {

TEST(FieldText, ReadsTheCatalogueFormAndItsVariants) {
  struct Case {
    const char* text;
    const char* name;
    char type;
    int len;
    int dec;
  };
  const Case cases[] = {
      {"DATA,D,8", "DATA", 'D', 8, 0},
      {"CENAZ,N,15,3", "CENAZ", 'N', 15, 3},
      {"cenaz.n.15.3", "CENAZ", 'N', 15, 3},  // full stops separate too
      {" KOD , C , 4 ", "KOD", 'C', 4, 0},    // blanks anywhere are ignored
      {"K O D,C,1 0", "KOD", 'C', 10, 0},
      {"ILOSC,N,,", "ILOSC", 'N', 0, 0},            // empty parts count as 0
      {"WARTOSC,N,12,2,7", "WARTOSC", 'N', 12, 2},  // the rest after the third separator
      {"BARDZO_DLUGA_NAZWA,C,5", "BARDZO_DLU", 'C', 5, 0},
  };
  for (const Case& c : cases) {
    auto f = parse_field_text(c.text);
    ASSERT_TRUE(f.has_value()) << c.text;
    EXPECT_EQ(f->name, c.name) << c.text;
    EXPECT_EQ(f->type, c.type) << c.text;
    EXPECT_EQ(f->len, c.len) << c.text;
    EXPECT_EQ(f->dec, c.dec) << c.text;
  }
  for (const char* bad : {"", " ", ",C,4", "KOD", "KOD,,4"})
    EXPECT_FALSE(parse_field_text(bad).has_value()) << bad;
}

}  // namespace
}  // namespace qel::data
