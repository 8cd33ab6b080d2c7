#include "shell/lib/text.h"

#include <gtest/gtest.h>

#include <string>

namespace qel::shell::lib {
namespace {

TEST(CnvNip, KeyFormOfTaxNumbers) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"PL 123-456-78-90", "PL1234567890  "},
      {"pl 123-456-78-90", "pl1234567890  "},  // case kept: another key
      {"", "              "},
      {"12345678901234567890", "12345678901234"},
      {"ŁÓDŹ 1/2.3", "D123          "},  // Polish letters and signs dropped
  };
  for (const Case& c : cases) EXPECT_EQ(cnv_nip(c.in), c.out) << c.in;
  EXPECT_NE(cnv_nip("ab1"), cnv_nip("AB1"));
}

TEST(OnlyAsc, ReplacesWhatTheDeviceLacksKeepingTheLength) {
  EXPECT_EQ(only_asc("Łódź;\tA\"b"), "__d___A\"b");
  EXPECT_EQ(only_asc("x;y", ";"), "x;y");
  EXPECT_EQ(only_asc("x;y", "N"), "x_y");
  EXPECT_EQ(only_asc("x;y"), "x_y");
  EXPECT_EQ(only_asc("*@?!:,.-()_/ 9"), "*@?!:,.-()_/ 9");
}

TEST(SmallTextFunctions, Table) {
  EXPECT_EQ(del_space(" a b  c "), "abc");
  EXPECT_EQ(del_znak("1-2-3", "-"), "123");
  EXPECT_EQ(del_znak("10€ 5€", "€"), "10 5");
  EXPECT_EQ(trans_9("+48 601-234-567"), "765432106");
  EXPECT_EQ(trans_9(trans_9("+48 601-234-567")), "601234567");
  EXPECT_EQ(trans_9("12a3"), "321");
  EXPECT_EQ(trans_9("abc"), "");
  EXPECT_EQ(fk_dop("   "), "");
  EXPECT_EQ(fk_dop(""), "");
  EXPECT_EQ(fk_dop("AB"), "/AB");
  EXPECT_EQ(fk_dop(" AB "), "/ AB ");
  EXPECT_EQ(no_krop("Nazwa...  "), "Nazwa");
  EXPECT_EQ(no_krop("."), ".");
  EXPECT_EQ(no_krop("  x. ."), "  x");
  EXPECT_EQ(no_krop(".."), ".");
}

TEST(Numbers, DecimalComma) {
  EXPECT_DOUBLE_EQ(vals("12,50"), 12.5);
  EXPECT_DOUBLE_EQ(vals("  -3,25 zł"), -3.25);
  EXPECT_DOUBLE_EQ(vals("abc"), 0);
  EXPECT_DOUBLE_EQ(vals("1,2,3"), 1.2);  // only the first comma
  EXPECT_EQ(val_coma(1234.5, 12, 2), "1234,50");
  EXPECT_EQ(val_coma(-0.125, 8, 2), "-0,13");
  EXPECT_EQ(val_coma(123456, 4, 2), "****");
  EXPECT_EQ(kw_krop(7, 6, 2), "7,00");
}

TEST(LibraryMembers, NoWindowCallsThemButTheyKeepTheirRules) {
  EXPECT_EQ(only_dig("a1b2-3"), "123");
  EXPECT_EQ(check_letters("ab~c; "), "abc   ");
  EXPECT_EQ(check_letters("a`'b"), "a`'b");
  EXPECT_EQ(check_letters(std::string(150, ';')).size(), 100u);  // at most 100 blanks added
  EXPECT_TRUE(test_dos("AB12  "));
  EXPECT_FALSE(test_dos(" AB12"));
  EXPECT_FALSE(test_dos("   "));
  EXPECT_FALSE(test_dos("A-1"));
  EXPECT_EQ(del_ch13("a\r\nb\nc\r \r\n\n"), "a\rb\rc\r");
  EXPECT_EQ(del_ch13(""), "");
  EXPECT_EQ(rep_znak("a.b.c", ".", ", "), "a, b, c");
  EXPECT_EQ(rep_znak("aabb", "ab", ""), "");      // again from the start
  EXPECT_EQ(rep_znak("a-b", "-", "--"), "a--b");  // would never end: once each
  EXPECT_EQ(fill_space("a b "), "a_b_");
  EXPECT_EQ(add_zero("  12 "), "0012 ");
  EXPECT_EQ(add_zero("   "), "   ");
  EXPECT_EQ(to_tel(" 601 234 567 "), "48601234567");
  EXPECT_EQ(to_tel("12345"), "12345");
  EXPECT_DOUBLE_EQ(round_spec(1.23456, 2), 1.2346);
  EXPECT_DOUBLE_EQ(round_spec(1.2300, 1), 1.23);
  EXPECT_DOUBLE_EQ(round_spec(1.25, 0), 1.25);
  EXPECT_DOUBLE_EQ(round_spec(2.0, 0), 2.0);
  EXPECT_DOUBLE_EQ(round_spec(2.0049, 2), 2.0049);
  EXPECT_TRUE(por_kod("AB123", "A?1", 3));
  EXPECT_FALSE(por_kod("AB123", "A?2", 3));
  EXPECT_TRUE(por_kod("AB", "AB", 5));  // nothing left in the pattern to compare
  EXPECT_FALSE(por_kod("A", "AB", 2));
  EXPECT_EQ(ko_yop("x#12345678901234567#y"), "12345678901234567");
  EXPECT_EQ(ko_yop("#1234567890#"), "1234567890");
  EXPECT_EQ(ko_yop("#12345#"), "");
  EXPECT_EQ(ko_yop("no hash"), "");
  EXPECT_DOUBLE_EQ(char_to_bin("AB"), 65 + 66 * 256);
  EXPECT_DOUBLE_EQ(char_to_bin("ą"), 185);  // its Windows-1250 code
}

TEST(If, IsAnOrdinaryFunction) {
  EXPECT_EQ(if_(Value(true), Value(1), Value("x")), Value(1));
  EXPECT_EQ(if_(Value(false), Value(1), Value("x")), Value("x"));
  EXPECT_EQ(if_(Value(), Value(1), Value(2)), Value(2));  // .NULL. is not true
}

}  // namespace
}  // namespace qel::shell::lib
