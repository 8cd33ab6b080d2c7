/*
 * Evaluates numeric functions written as expression text and compares value and type: STR must
 * give text, while most of the others give numbers. Ordinary rows go through check() as pairs of
 * source and expected value. Decimals need evaluate_text(), because two equal numbers can still
 * carry different counts of them, and refused calls go through FailsWith() with the error code
 * they must raise.
 */
#include <gtest/gtest.h>

#include "fake_env.h"

namespace qel::expr {
namespace {

// Without a width the result fills ten places. When the width is too small, decimals are given up
// first: 12.5 with two decimals needs five places, so width 4 leaves "12.5". Whole digits can't be
// dropped, so 1234567 in four places turns into asterisks.
TEST(NumberFunctions, StrAndVal) {
  check({
      {"STR(42)", "        42"},
      {"STR(42, 6)", "    42"},
      {"STR(-3.456, 8, 2)", "   -3.46"},
      {"STR(2.5, 3)", "  3"},  // half away from zero
      {"STR(1234567, 4)", "****"},
      {"STR(3.14159, 4, 2)", "3.14"},
      {"STR(12.5, 4, 2)", "12.5"},  // fewer decimals before asterisks
      {"STR(7, 0)", ""},
      {"STR(cn.indeks, 8)", "      42"},
      {"VAL('  12.50abc')", N(12.5)},
      {"VAL('-7')", N(-7)},
      {"VAL('abc')", N(0)},
      {"VAL('')", N(0)},
  });
}

// A half goes away from zero, and negative places round left of the point: 1250 at -2 gives 1300.
// The double nearest 2.675 lies slightly below it, so rounding the exact stored value would give
// 2.67 instead of 2.68.
TEST(NumberFunctions, Rounding) {
  check({
      {"ROUND(2.675, 2)", N(2.68)},
      {"ROUND(-2.5, 0)", N(-3)},
      {"ROUND(1234.5, -2)", N(1200)},
      {"ROUND(1250, -2)", N(1300)},
      {"INT(7.9)", N(7)},
      {"INT(-7.9)", N(-7)},
      {"CEILING(7.1)", N(8)},
      {"CEILING(-7.1)", N(-7)},
      {"FLOOR(-7.1)", N(-8)},
      {"ABS(-3.5)", N(3.5)},
      {"SIGN(-2)", N(-1)},
      {"SIGN(0)", N(0)},
      {"SIGN(0.1)", N(1)},
  });
}

// The remainder takes the divisor's sign: -7 is 3 * -3 + 2, hence 2, where C++ would give -1.
TEST(NumberFunctions, Arithmetic) {
  check({
      {"MOD(7, 3)", N(1)},
      {"MOD(-7, 3)", N(2)},
      {"MOD(7, -3)", N(-2)},
      {"MOD(25.250, 5)", N(0.25)},
      {"SQRT(16)", N(4)},
      {"SQRT(0)", N(0)},
      {"EXP(0)", N(1)},
      {"LOG(EXP(2))", N(2)},
      {"LOG10(1000)", N(3)},
  });
}

TEST(NumberFunctions, MaxAndMin) {
  check({
      {"MAX(1, 5, 3)", N(5)},
      {"MIN(4, -2, 3)", N(-2)},
      {"MAX('abc', 'abd')", "abd"},
      {"MIN('ab', 'abc')", "ab"},
      {"MAX({^2024-01-01}, {^2023-12-31})", D(2024, 1, 1)},
      {"MAX(.F., .T.)", L(true)},
      {"MAX(1, .NULL.)", Value()},
  });
}

// VAL reports at least two decimals and more when the text has them; ROUND to negative places
// reports 0, not a negative count.
TEST(NumberFunctions, Decimals) {
  FakeEnv env;
  EXPECT_EQ(evaluate_text("ROUND(1.23456, 3)", env)->decimals(), 3);
  EXPECT_EQ(evaluate_text("ROUND(1234, -2)", env)->decimals(), 0);
  EXPECT_EQ(evaluate_text("INT(7.5)", env)->decimals(), 0);
  EXPECT_EQ(evaluate_text("MOD(25.250, 5)", env)->decimals(), 3);
  EXPECT_EQ(evaluate_text("VAL('1.5')", env)->decimals(), 2);
  EXPECT_EQ(evaluate_text("VAL('1.12345')", env)->decimals(), 5);
}

TEST(NumberFunctions, BadArguments) {
  FakeEnv env;
  for (const char* src :
       {"STR('1')", "STR(1, -1)", "STR(1, 'a')", "VAL(1)", "ROUND(1)", "INT('1')", "ABS(.T.)",
        "SQRT(-1)", "LOG(0)", "MAX(1, 'a')", "MAX(1)", "MIN({^2024-01-01}, 1)", "MOD(1)"})
    EXPECT_TRUE(FailsWith(env, src, err::kBadArgument)) << src;
}

}  // namespace
}  // namespace qel::expr
