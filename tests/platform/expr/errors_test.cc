/*
 * Fixes how a bad expression is refused: which number it carries, that it is reported once, and
 * that extreme nesting or malformed bytes still end in an ordinary answer. Most sources go through
 * FailsWith or Gives, which clear the environment's error sink before evaluating, so one check
 * does not count the errors of another. Tests that compile directly pass a sink themselves and
 * read the number or the statement from it.
 */
#include <gtest/gtest.h>

#include "fake_env.h"

namespace qel::expr {
namespace {

// Hides the Case of fake_env.h, which holds a wanted Value; lookup from inside this unnamed
// namespace finds this one first.
struct Case {
  const char* src;
  int number;
};

// Nothing where an operand belongs, as at the end of `1 +` or before the `)` of `()`, is
// kMissingOperand; a wrong token there, as in `1 + * 2`, is kSyntax.
TEST(Errors, CompileFailuresCarryThePlatformsNumbers) {
  const Case cases[] = {
      {"1 +", err::kMissingOperand},
      {"", err::kMissingOperand},
      {"()", err::kMissingOperand},
      {"UPPER(", err::kMissingOperand},
      {"f(1,)", err::kMissingOperand},
      {"'abc", err::kSyntax},
      {"[abc", err::kSyntax},
      {"(1 + 2", err::kSyntax},
      {"1 2", err::kSyntax},
      {"1 + * 2", err::kSyntax},
      {"x ? 1", err::kSyntax},
      {"{^2023-02-29}", err::kSyntax},
      {"{^2024-02-29 25:00}", err::kSyntax},
      {"{^2024-02", err::kSyntax},
      {"12abc", err::kSyntax},
      {"tab[1, 2, 3]", err::kSyntax},
      {"cn.nazwa(1)", err::kSyntax},
      {". 5", err::kSyntax},
      {"SUBSTR('a')", err::kBadArgument},
      {"IIF(.T., 1, 2, 3)", err::kBadArgument},
      {"DATE(1)", err::kBadArgument},
      {"PI(1)", err::kBadArgument},
  };
  FakeEnv env;
  for (const Case& c : cases) EXPECT_TRUE(FailsWith(env, c.src, c.number)) << c.src;
}

TEST(Errors, CompileReportsOnceToTheSinkGiven) {
  ErrorSink sink;
  int seen = 0;
  sink.set_handler([&](const ErrorEvent& e) {
    ++seen;
    EXPECT_EQ(e.number, err::kSyntax);
    EXPECT_EQ(e.statement, "1 2");
    return ErrorAction::Continue;
  });
  EXPECT_FALSE(Expression::compile("1 2", sink));
  EXPECT_EQ(seen, 1);
}

TEST(Errors, NestingTooDeepIsRefusedNotCrashed) {
  FakeEnv env;
  std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_TRUE(FailsWith(env, deep, err::kSyntax));
  std::string minus(100000, '-');
  EXPECT_TRUE(FailsWith(env, minus + "1", err::kSyntax));
  // A flat chain has no brackets, yet it is refused as well: 20000 additions are too many, while
  // the 300 below must still work and give 1 + 300 = 301.
  std::string chain = "1";
  for (int i = 0; i < 20000; ++i) chain += "+1";
  EXPECT_TRUE(FailsWith(env, chain, err::kSyntax));
  std::string fine = "1";
  for (int i = 0; i < 300; ++i) fine += "+1";
  EXPECT_TRUE(Gives(env, fine, N(301)));
}

TEST(Errors, ConditionsNeedLogicalResults) {
  FakeEnv env;
  auto cond = Expression::compile("x > 3", env.context().errors());
  ASSERT_TRUE(cond);
  EXPECT_EQ(cond->test(env), std::optional<bool>(true));
  EXPECT_EQ(Expression::compile(".NULL.", env.context().errors())->test(env),
            std::optional<bool>(false));
  env.context().errors().clear();
  // With x = 5 this gives the number 6, which is no condition: the answer is empty, unlike .NULL.,
  // which counts as false.
  EXPECT_EQ(Expression::compile("x + 1", env.context().errors())->test(env), std::nullopt);
  EXPECT_EQ(env.context().errors().last().number, err::kDataTypeMismatch);
}

TEST(Errors, OddBytesNeverBreakTheTextFunctions) {
  FakeEnv env;
  // Malformed UTF-8 inside literals: every function answers something.
  for (const char* src : {"LEN('\xC5')", "SUBSTR('a\xE2\x82', 2, 5)", "UPPER('\xFF\xFE')",
                          "PADL('\xC4', 4, '\xC5')", "AT('\x82', 'a\xE2\x82')",
                          "CHRTRAN('\xE2\x82', '\x82', 'x')", "STUFF('\xF0\x9F', 2, 1, 'a')",
                          "PROPER('\xC5 \xC5')", "RIGHT('\xE2', 3)", "'\xC5' = '\xC5\xC5'"})
    EXPECT_TRUE(evaluate_text(src, env)) << src;
}

}  // namespace
}  // namespace qel::expr
