/*
 * Evaluates literals and operators from source text and checks the resulting value together with
 * its type. The tables run from single literals through precedence to the rules for each type of
 * operand, then null, short-circuit logic and failures. Each test makes one FakeEnv and uses it
 * for all of its rows, with check() for results and FailsWith() for the exact error code. Names
 * such as x are supplied by that environment.
 */
#include <gtest/gtest.h>

#include "fake_env.h"

namespace qel::expr {
namespace {

// Any of the three text delimiters may enclose the other kinds of quote. Among empty values the
// colon decides the type: { / / } is an empty date, { / / : } an empty date and time. On the
// twelve-hour clock 1:45p is 13:45 and 12:00am is midnight, hour 0.
TEST(Operators, Literals) {
  FakeEnv env;
  check(env, {
                 {"\"abc\"", "abc"},
                 {"'a\"b'", "a\"b"},
                 {"[it's]", "it's"},
                 {"''", ""},
                 {"12", N(12)},
                 {"1.50", N(1.5)},
                 {".5", N(0.5)},
                 {"1e3", N(1000)},
                 {"0x1F", N(31)},
                 {".T.", L(true)},
                 {".f.", L(false)},
                 {".Y.", L(true)},
                 {".n.", L(false)},
                 {".NULL.", Value()},
                 {"{^2024-02-29}", D(2024, 2, 29)},
                 {"{^2024/02/29}", D(2024, 2, 29)},
                 {"{2024.02.29}", D(2024, 2, 29)},
                 {"{^2024-02-29 13:45:30}", T(2024, 2, 29, 13, 45, 30)},
                 {"{^2024-02-29 1:45p}", T(2024, 2, 29, 13, 45, 0)},
                 {"{^2024-02-29 12:00am}", T(2024, 2, 29, 0, 0, 0)},
                 {"{}", Value(Date())},
                 {"{ / / }", Value(Date())},
                 {"{  .  .    }", Value(Date())},
                 {"{ / / : }", Value(DateTime())},
             });
}

// Multiplying adds the decimals of both operands, 1 + 2 = 3, while adding keeps the larger count,
// 2. Comparing values alone would not show a change in this, since 1.50 equals 1.5.
TEST(Operators, NumberLiteralsKeepTheirDecimals) {
  FakeEnv env;
  EXPECT_EQ(evaluate_text("1.50", env)->decimals(), 2);
  EXPECT_EQ(evaluate_text("7", env)->decimals(), 0);
  EXPECT_EQ(evaluate_text("1.5 * 2.25", env)->decimals(), 3);
  EXPECT_EQ(evaluate_text("1.5 + 2.25", env)->decimals(), 2);
}

// Most rows are chosen so that another grouping gives another result: 2 ^ 3 ^ 2 would be 512 from
// right to left, 1 + 7 % 4 would be 0 if the sum came first, and .T. .OR. .F. .AND. .F. would be
// false if read strictly from left to right. In x=5.AND.x>4 the number must end before the dot,
// which belongs to the operator.
TEST(Operators, Precedence) {
  FakeEnv env;
  check(env, {
                 {"2 + 3 * 4", N(14)},
                 {"(2 + 3) * 4", N(20)},
                 {"2 * 3 ** 2", N(18)},
                 {"2 ^ 3 ^ 2", N(64)},  // left to right
                 {"-2 ^ 2", N(4)},      // the sign binds tighter than the power
                 {"2 ^ -1", N(0.5)},
                 {"10 - 4 - 3", N(3)},
                 {"12 / 2 / 3", N(2)},
                 {"7 % 4 * 2", N(6)},
                 {"1 + 7 % 4", N(4)},
                 {"- - 3", N(3)},
                 {"+3", N(3)},
                 {"1 + 2 = 3", L(true)},
                 {"1 < 2 = .T.", L(true)},  // comparisons left to right
                 {".NOT. 1 = 2", L(true)},
                 {"!.F. .AND. .F.", L(false)},
                 {".T. .OR. .F. .AND. .F.", L(true)},
                 {"(.T. .OR. .F.) .AND. .F.", L(false)},
                 {"NOT .F. AND .T.", L(true)},
                 {"x=5.AND.x>4", L(true)},
             });
}

// The remainder follows floored division: 7 = -3 * -3 - 2, so 7 % -3 is -2. Fractions are kept, so
// 25.250 % 5 leaves 0.25.
TEST(Operators, Arithmetic) {
  FakeEnv env;
  check(env, {
                 {"7 / 2", N(3.5)},
                 {"7 % 3", N(1)},
                 {"-7 % 3", N(2)},  // the remainder takes the divisor's sign
                 {"7 % -3", N(-2)},
                 {"25.250 % 5", N(0.25)},
                 {"2 ** 10", N(1024)},
             });
}

// Minus joins like plus but moves the left side's trailing blanks to the end, so the total length
// stays the same: 'ab  ' - 'cd' is "abcd" and two blanks. With $, the left text is looked for
// inside the right one, case counts, and an empty text is never found.
TEST(Operators, Text) {
  FakeEnv env;
  check(env, {
                 {"'ab' + 'cd'", "abcd"},
                 {"'ab  ' + 'cd'", "ab  cd"},
                 {"'ab  ' - 'cd'", "abcd  "},
                 {"'   ' - 'cd'", "cd   "},
                 {"'ab' - 'cd  '", "abcd  "},
                 {"'b' $ 'abc'", L(true)},
                 {"'B' $ 'abc'", L(false)},
                 {"'' $ 'abc'", L(false)},
                 {"'abc' $ 'ab'", L(false)},
                 {"'ś' $ 'Śruba ściśle'", L(true)},
             });
}

// A number added to a date counts days, added to a date and time it counts seconds: 23:59:30 plus
// 45 passes midnight into 00:00:15 of March 1. The 60 days are 31 of January and 29 of a leap
// February. An empty date stays empty when days are added and sorts before a real one, and a date
// equals the date and time of its midnight.
TEST(Operators, DatesAndTimes) {
  FakeEnv env;
  check(env, {
                 {"{^2024-02-28} + 1", D(2024, 2, 29)},
                 {"1 + {^2024-02-28}", D(2024, 2, 29)},
                 {"{^2024-03-01} - 1", D(2024, 2, 29)},
                 {"{^2024-03-01} - {^2024-01-01}", N(60)},
                 {"{^2024-01-01} - {^2024-03-01}", N(-60)},
                 {"{} + 5", Value(Date())},
                 {"{^2024-02-29 23:59:30} + 45", T(2024, 3, 1, 0, 0, 15)},
                 {"{^2024-02-29 00:00:10} - 20", T(2024, 2, 28, 23, 59, 50)},
                 {"{^2024-02-29 12:00:00} - {^2024-02-29 11:00:00}", N(3600)},
                 {"{^2024-02-29} < {^2024-03-01}", L(true)},
                 {"{^2024-02-29} = {^2024-02-29 00:00:00}", L(true)},
                 {"{} < {^1900-01-01}", L(true)},
             });
}

// Covers each spelling of equality and inequality on numbers. Text equality that depends on SET
// EXACT has a table of its own among the text comparison tests.
TEST(Operators, Comparisons) {
  FakeEnv env;
  check(env, {
                 {"1 = 1", L(true)},
                 {"1 == 1", L(true)},
                 {"1 <> 2", L(true)},
                 {"1 != 1", L(false)},
                 {"1 # 2", L(true)},
                 {"2 >= 2", L(true)},
                 {"2 <= 1", L(false)},
                 {"3 > 2", L(true)},
                 {".F. < .T.", L(true)},
                 {"'abc' < 'abd'", L(true)},
             });
}

// Null means unknown, so a logical result is null only while the other operand leaves it open.
// False decides .AND. and true decides .OR. whichever side the null is on.
TEST(Operators, NullPropagates) {
  FakeEnv env;
  check(env, {
                 {".NULL. + 1", Value()},
                 {"'a' + .NULL.", Value()},
                 {"-.NULL.", Value()},
                 {".NULL. = 1", Value()},
                 {".NULL. $ 'a'", Value()},
                 {".NOT. .NULL.", Value()},
                 {".NULL. .AND. .F.", L(false)},
                 {".NULL. .AND. .T.", Value()},
                 {".NULL. .OR. .T.", L(true)},
                 {".NULL. .OR. .F.", Value()},
                 {".F. .AND. .NULL.", L(false)},
             });
}

TEST(Operators, LogicStopsAtTheDecidingOperand) {
  FakeEnv env;
  // The second operand would fail (unknown name) if it were evaluated.
  check(env, {
                 {".F. .AND. nosuch", L(false)},
                 {".T. .OR. nosuch", L(true)},
             });
  // The counterpart of the rows above: here the left operand decides nothing, so the name is
  // looked up and fails. It proves that the earlier rows succeed by skipping the operand and not
  // because the name exists.
  EXPECT_TRUE(FailsWith(env, ".T. .AND. nosuch", err::kVariableNotFound));
}

// No operand is converted to fit the other. In 1.AND..T. the text must still split into a number,
// an operator and a logical, so that the failure is one of types and not of syntax. The right side
// of .F. .OR. 2 is checked because the left one leaves the result open.
TEST(Operators, TypeMismatches) {
  FakeEnv env;
  for (const char* src : {"1 + 'a'", "'a' * 2", "{^2024-01-01} + {^2024-01-02}", "1 = 'a'", "-'a'",
                          ".NOT. 1", "1 .AND. .T.", ".F. .OR. 2", "1 $ 'a'", "{^2024-01-01} - 'a'",
                          ".T. + 1", "'a' < 1", "1.AND..T."})
    EXPECT_TRUE(FailsWith(env, src, err::kDataTypeMismatch)) << src;
}

// Each side has 9,000,000 characters, 18,000,000 when joined. Both joining operators are tried,
// since minus has its own rule for blanks and must keep to the same limit.
TEST(Operators, TextBeyondThePlatformsLimitFails) {
  FakeEnv env;
  EXPECT_TRUE(
      FailsWith(env, "REPLICATE('x', 9000000) + REPLICATE('y', 9000000)", err::kBadArgument));
  EXPECT_TRUE(
      FailsWith(env, "REPLICATE('x', 9000000) - REPLICATE('y', 9000000)", err::kBadArgument));
}

// A zero divisor has its own code, the same for the operators and for MOD(), and is not reported
// as a bad argument.
TEST(Operators, DivisionByZero) {
  FakeEnv env;
  for (const char* src : {"1 / 0", "5 % 0", "MOD(5, 0)"})
    EXPECT_TRUE(FailsWith(env, src, err::kDivisionByZero)) << src;
}

}  // namespace
}  // namespace qel::expr
