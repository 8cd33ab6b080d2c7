/*
 * Evaluates the functions that choose between values, test for empty or null, compare against
 * ranges and lists, and inspect or run expression text. The tests rely on an unknown name, nosuch,
 * in two ways: where an argument must not be evaluated it goes unnoticed, and elsewhere it has to
 * raise an error or give type U. State is changed on the shared FakeEnv between checks, such as
 * SET EXACT or the error list, so the order of statements inside a test matters.
 */
#include <gtest/gtest.h>

#include "fake_env.h"

namespace qel::expr {
namespace {

// A null condition counts as false. ICASE takes pairs of condition and value, with a last unpaired
// argument as the default; when nothing matches and there is no default, the result is null. EVL
// replaces empty values as well as null, NVL only null.
TEST(OtherFunctions, Conditionals) {
  FakeEnv env;
  check(env, {
                 {"IIF(x > 3, 'big', 'small')", "big"},
                 {"IIF(x > 9, 'big', 'small')", "small"},
                 {"IIF(.NULL., 1, 2)", N(2)},
                 {"IIF(.T., 1, nosuch)", N(1)},  // the branch not taken is not evaluated
                 {"IIF(.F., 1/0, 2)", N(2)},
                 {"ICASE(x = 1, 'one', x = 5, 'five', 'other')", "five"},
                 {"ICASE(x = 1, 'one', 'other')", "other"},
                 {"ICASE(x = 1, 'one')", Value()},
                 {"ICASE(.F., 1, .T., 2, nosuch)", N(2)},
                 {"EVL('', 'x')", "x"},
                 {"EVL('  ', 'x')", "x"},
                 {"EVL(0, 7)", N(7)},
                 {"EVL(.NULL., 7)", N(7)},
                 {"EVL('a', nosuch)", "a"},
                 {"NVL(.NULL., 'x')", "x"},
                 {"NVL('a', 'x')", "a"},
                 {"NVL(.NULL., .NULL.)", Value()},
             });
  // Null is accepted as a condition, but a number is not, and the third argument can't be left
  // out.
  EXPECT_TRUE(FailsWith(env, "IIF(1, 2, 3)", err::kBadArgument));
  EXPECT_TRUE(FailsWith(env, "IIF(.T., 1)", err::kBadArgument));
}

// Null is not empty: EMPTY(.NULL.) is false, so only ISNULL tells it apart. Tabs and line ends
// count as blank along with spaces.
TEST(OtherFunctions, EmptyAndNull) {
  FakeEnv env;
  check(env, {
                 {"EMPTY('')", L(true)},
                 {"EMPTY('  ')", L(true)},
                 {"EMPTY(CHR(9) + CHR(13) + CHR(10))", L(true)},
                 {"EMPTY(' a')", L(false)},
                 {"EMPTY(0)", L(true)},
                 {"EMPTY(0.01)", L(false)},
                 {"EMPTY({})", L(true)},
                 {"EMPTY({^2024-01-01})", L(false)},
                 {"EMPTY({ / / : })", L(true)},
                 {"EMPTY(.F.)", L(true)},
                 {"EMPTY(.T.)", L(false)},
                 {"EMPTY(.NULL.)", L(false)},
                 {"ISNULL(.NULL.)", L(true)},
                 {"ISNULL(pusty)", L(true)},
                 {"ISNULL('')", L(false)},
             });
}

// Both bounds of BETWEEN belong to the range. With EXACT off, 'BC' equals 'B' by prefix and so
// still lies within an upper bound of 'B'. INLIST finds a match even after a null in the list, but
// without a match the null leaves the answer unknown: 2 against .NULL. and 1 gives null, not
// false.
TEST(OtherFunctions, BetweenAndInlistFollowExact) {
  FakeEnv env;
  check(env, {
                 {"BETWEEN(5, 1, 10)", L(true)},
                 {"BETWEEN(1, 1, 10)", L(true)},
                 {"BETWEEN(10, 1, 10)", L(true)},
                 {"BETWEEN(11, 1, 10)", L(false)},
                 {"BETWEEN({^2024-02-29}, {^2024-02-01}, {^2024-02-28})", L(false)},
                 {"BETWEEN('BC', 'A', 'B')", L(true)},
                 {"BETWEEN(.NULL., 1, 2)", Value()},
                 {"INLIST(5, 1, 5, 9)", L(true)},
                 {"INLIST(4, 1, 5, 9)", L(false)},
                 {"INLIST('ABCD', 'X', 'AB')", L(true)},
                 {"INLIST(1, .NULL., 1)", L(true)},
                 {"INLIST(2, .NULL., 1)", Value()},
                 {"INLIST(.NULL., 1)", Value()},
             });
  // The setting is read at evaluation, so the same texts give the opposite answer on the same
  // environment.
  env.set_exact(true);
  check(env, {{"INLIST('ABCD', 'X', 'AB')", L(false)}, {"BETWEEN('BC', 'A', 'B')", L(false)}});
  // The two functions report mixed types differently: INLIST as a type mismatch, BETWEEN as a bad
  // argument.
  EXPECT_TRUE(FailsWith(env, "INLIST(1, 'a')", err::kDataTypeMismatch));
  EXPECT_TRUE(FailsWith(env, "BETWEEN(1, 'a', 2)", err::kBadArgument));
  EXPECT_TRUE(FailsWith(env, "INLIST(1)", err::kBadArgument));
}

// VARTYPE looks at a value, TYPE at the text of an expression. TYPE answers U alike for an unknown
// name, broken syntax and operands that don't fit. With 1 as second argument it asks about arrays
// instead, so x, a number, gives U there.
TEST(OtherFunctions, TypesOfValuesAndOfExpressionText) {
  FakeEnv env;
  check(env, {
                 {"VARTYPE('a')", "C"},
                 {"VARTYPE(1)", "N"},
                 {"VARTYPE({})", "D"},
                 {"VARTYPE({ / / : })", "T"},
                 {"VARTYPE(.F.)", "L"},
                 {"VARTYPE(.NULL.)", "X"},
                 {"TYPE('x')", "N"},
                 {"TYPE('nazwa')", "C"},
                 {"TYPE('cn.indeks + 1')", "N"},
                 {"TYPE('nosuch')", "U"},
                 {"TYPE('1 +')", "U"},
                 {"TYPE('1 + \"a\"')", "U"},
                 {"TYPE('tab', 1)", "A"},
                 {"TYPE('x', 1)", "U"},
                 {"EVALUATE('x * 2')", N(10)},
                 {"EVALUATE('UPPER(txt)')", "ABC"},
             });
  // TYPE() tries quietly; nothing reaches the error hook.
  env.context().errors().clear();
  // Stops the test if TYPE itself failed, since the count below is meant for a call that gave an
  // answer.
  ASSERT_TRUE(evaluate_text("TYPE('nosuch')", env));
  EXPECT_EQ(env.context().errors().count(), 0);
  // EVALUATE() reports what fails inside it.
  EXPECT_TRUE(FailsWith(env, "EVALUATE('nosuch')", err::kVariableNotFound));
}

TEST(OtherFunctions, SelfNamingExpressionTextStops) {
  FakeEnv env;
  // The variable's text evaluates the variable again, so without a bound on nesting this would
  // recurse until the stack ran out. EVALUATE must end in a syntax error, and TYPE must turn that
  // same failure into U.
  env.set_variable("loop", Value("EVALUATE(loop)"));
  EXPECT_TRUE(FailsWith(env, "EVALUATE(loop)", err::kSyntax));
  EXPECT_TRUE(Gives(env, "TYPE(loop)", "U"));
}

}  // namespace
}  // namespace qel::expr
