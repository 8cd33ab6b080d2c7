#include "platform/expr/text_compare.h"

#include <gtest/gtest.h>

#include "fake_env.h"

namespace qel::expr {
namespace {

struct Case {
  const char* src;
  bool exact_off;
  bool exact_on;
};

// = follows SET EXACT; == never does.
TEST(TextCompare, EqualsUnderExactOffAndOn) {
  const Case cases[] = {
      {"'ABCD' = 'AB'", true, false},
      {"'AB' = 'ABCD'", false, false},
      {"'AB' = ''", true, false},
      {"'' = ''", true, true},
      {"'' = 'AB'", false, false},
      {"'AB' = 'AB  '", true, true},  // the shorter left side is padded
      {"'AB  ' = 'AB'", true, true},
      {"'AB' == 'AB'", true, true},
      {"'ABCD' == 'AB'", false, false},
      {"'AB' == 'AB  '", false, false},
      {"'AB' <> 'ABCD'", true, true},
      {"'ABCD' <> 'AB'", false, true},
      {"'ABCD' < 'AB'", false, false},
      {"'ABCD' >= 'AB'", true, true},
      {"'AB' < 'ABC'", true, true},
      {"'ab' = 'AB'", false, false},  // no folding of case
  };
  FakeEnv env;
  for (const Case& c : cases) {
    env.set_exact(false);
    EXPECT_TRUE(Gives(env, c.src, L(c.exact_off))) << "EXACT OFF";
    env.set_exact(true);
    EXPECT_TRUE(Gives(env, c.src, L(c.exact_on))) << "EXACT ON";
  }
}

// Windows-1250 byte order, as index keys sort: not the order of UTF-8 bytes
// nor of the alphabet ("ś" is 0x9C, "Ł" 0xA3, "ą" 0xB9, "z" 0x7A).
TEST(TextCompare, OrdersByWindows1250Bytes) {
  EXPECT_LT(compare_text("ś", "Ł", TextMatch::Exact), 0);  // UTF-8 would put Ł first
  EXPECT_LT(compare_text("Ł", "ą", TextMatch::Exact), 0);
  EXPECT_GT(compare_text("ą", "z", TextMatch::Exact), 0);
  EXPECT_LT(compare_text("Z", "a", TextMatch::Exact), 0);
  EXPECT_EQ(compare_text("Żółw", "Żó", TextMatch::Prefix), 0);
  EXPECT_NE(compare_text("Żó", "Żółw", TextMatch::Prefix), 0);
  EXPECT_EQ(compare_text("Łódź", "Łódź  ", TextMatch::Padded), 0);
  EXPECT_NE(compare_text("Łódź", "Łódź  ", TextMatch::Exact), 0);
}

TEST(TextCompare, BlanksSortBeforeLetters) {
  // A shorter name padded with blanks sorts first, as in a C(n) index key.
  EXPECT_LT(compare_text("AB", "ABC", TextMatch::Padded), 0);
  EXPECT_LT(compare_text("AB\x01", "AB", TextMatch::Padded), 0);  // below the padding blank
}

TEST(TextCompare, CharactersMissingFromTheCodePageStayApartUnderExact) {
  EXPECT_NE(compare_text("☺", "☻", TextMatch::Exact), 0);
}

}  // namespace
}  // namespace qel::expr
