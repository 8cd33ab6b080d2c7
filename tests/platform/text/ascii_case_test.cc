/*
 * Pins case mapping and caseless comparison to the 26 ASCII letters, with multi-byte UTF-8
 * characters and malformed bytes left as they are.
 */
#include "platform/text/ascii_case.h"

#include <gtest/gtest.h>

namespace qel::text {
namespace {

TEST(AsciiCase, OnlyAsciiLettersChange) {
  // In "łódź" only the d is ASCII, so the upper form is "łóDź".
  const struct {
    const char* in;
    const char* upper;
  } cases[] = {
      {"kody", "KODY"}, {"Mag_01.dbf", "MAG_01.DBF"}, {"a-z[]{}@`", "A-Z[]{}@`"}, {"łódź", "łóDź"},
      {"", ""},         {"\xff\x80zz", "\xff\x80ZZ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upper_ascii(c.in), c.upper) << c.in;
    // Lowers both sides because an input may be mixed: "Mag_01.dbf" and "MAG_01.DBF" meet at
    // "mag_01.dbf".
    EXPECT_EQ(lower_ascii(c.upper), lower_ascii(c.in)) << c.in;
  }
  EXPECT_EQ(lower_ascii("MAG_01\\QEL.DBC Ł"), "mag_01\\qel.dbc Ł");
  EXPECT_EQ(upper_ascii('q'), 'Q');
  EXPECT_EQ(upper_ascii('{'), '{') << "the byte after z";
  EXPECT_EQ(upper_ascii('`'), '`') << "the byte before a";
  EXPECT_EQ(lower_ascii('@'), '@') << "the byte before A";
  EXPECT_EQ(lower_ascii('['), '[') << "the byte after Z";
}

TEST(AsciiCase, NamesCompareWithoutRegardToAsciiCase) {
  // '[' (0x5B) and '{' (0x7B) differ by 0x20, as letter pairs do, yet must stay unequal; a
  // trailing space counts too.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"cn", "CN", true}, {"Kody", "kODY", true}, {"", "", true},      {"CN", "CN ", false},
      {"CN", "C", false}, {"ł", "Ł", false},      {"a[", "A{", false}, {"mg", "MG", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(equal_ignoring_case(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
  // Holds the comparison to being constexpr: otherwise this doesn't compile.
  static_assert(equal_ignoring_case("Dok", "DOK"));
}

}  // namespace
}  // namespace qel::text
