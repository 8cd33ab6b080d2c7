#include <gtest/gtest.h>

#include "platform/text/format.h"

namespace qel::text {
namespace {

struct Case {
  Value v;
  const char* picture;
  const char* want;
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(transform(c.v, c.picture), c.want) << display(c.v) << " with \"" << c.picture << '"';
  }
}

TEST(Transform, NumberPictures) {
  check({
      {1234.5, "999,999.99", "  1,234.50"},
      {1234567.891, "9,999,999.99", "1,234,567.89"},
      {5.0, "9,999.99", "    5.00"},
      {-5.0, "9,999.99", "   -5.00"},
      {-1234.5, "99,999.99", "-1,234.50"},
      {-1234.5, "9,999.99", "*,***.**"},
      {12345.0, "999", "***"},
      {0.5, "999.99", "  0.50"},
      {0.5, ".99", ".50"},
      {2.675, "99.99", " 2.68"},
      {7.0, "###", "  7"},
      {12.0, "$999", "$ 12"},
      {0.0, "@Z 999.99", "      "},
      {0.001, "@Z 99.99", "     "},
      {3.0, "@Z 99.99", " 3.00"},
      {42.0, "99", "42"},
  });
}

TEST(Transform, NumbersWithoutPicture) {
  check({
      {Value(123.45), "", "123.45"},
      {Value(5), "", "5"},
      {Value(5.0, 2), "", "5.00"},
      {Value(-0.5), "", "-0.5"},
      {Value(0.0), "@Z", " "},
  });
}

TEST(Transform, TextPictures) {
  check({
      {"abcdef", "XX-XX", "ab-de"},     // the literal covers a data character
      {"abcdef", "@R XX-XX", "ab-cd"},  // @R inserts it
      {"5212345678", "@R 999-999-99-99", "521-234-56-78"},
      {"ab", "XXXX", "ab  "},
      {"zażółć", "!XXX", "Zażó"},
      {"zażółć", "@!", "ZAŻÓŁĆ"},
      {"zażółć", "@! XXX", "ZAŻ"},
      {"łódź", "", "łódź"},
      {"ab", "@R (XX)", "(ab)"},
  });
}

TEST(Transform, OtherKinds) {
  check({
      {true, "", ".T."},
      {false, "Y", "N"},
      {true, "L", "T"},
      {Value(*Date::from_ymd(2024, 1, 2)), "", "2024.01.02"},
      {Value(), "", ".NULL."},
  });
}

TEST(Display, AsTheConsoleShowsValues) {
  EXPECT_EQ(display(Value("tekst ")), "tekst ");
  EXPECT_EQ(display(Value(12.5, 2)), "12.50");
  EXPECT_EQ(display(Value(2.675, 2)), "2.68");
  EXPECT_EQ(display(Value(0.1 + 0.2)), "0.3");
  EXPECT_EQ(display(Value(7)), "7");
  EXPECT_EQ(display(Value(-3.25)), "-3.25");
  EXPECT_EQ(display(Value(*Date::from_ymd(2023, 12, 31))), "2023.12.31");
  EXPECT_EQ(display(Value(Date())), "    .  .  ");
  EXPECT_EQ(display(Value(*DateTime::from_parts(2023, 12, 31, 8, 0, 1))), "2023.12.31 08:00:01");
  EXPECT_EQ(display(Value(true)), ".T.");
  EXPECT_EQ(display(Value(false)), ".F.");
  EXPECT_EQ(display(Value()), ".NULL.");
}

}  // namespace
}  // namespace qel::text
