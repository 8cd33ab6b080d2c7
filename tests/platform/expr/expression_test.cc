/*
 * Exercises the life of a compiled expression: cutting it off the front of a longer statement,
 * copying it, and evaluating it against different environments and changing variables. Compile
 * errors go to the sink passed in, evaluation errors to the sink of the environment's context;
 * here both are the same sink whenever one environment is used.
 */
#include "platform/expr/expression.h"

#include <gtest/gtest.h>

#include "fake_env.h"

namespace qel::expr {
namespace {

TEST(Expression, PrefixStopsWhereTheStatementGoesOn) {
  struct Case {
    const char* text;
    const char* expr;
    const char* rest;
  } cases[] = {
      {"x + 1 FOR nazwa = 'K'", "x + 1", "FOR nazwa = 'K'"},
      {"x, 'a' TO y", "x", ", 'a' TO y"},
      {"UPPER(nazwa) TO c:\\tmp\\a.txt", "UPPER(nazwa)", "TO c:\\tmp\\a.txt"},
      {"kod > 1 .AND. x < 9 NEXT 5", "kod > 1 .AND. x < 9", "NEXT 5"},
      {"x", "x", ""},
      {"  x  ", "  x", ""},
      {"'a' + 'b' && a comment", "'a' + 'b'", "&& a comment"},
  };
  FakeEnv env;
  for (const Case& c : cases) {
    size_t used = 0;
    auto e = Expression::compile_prefix(c.text, used, env.context().errors());
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(e->text(), c.expr);
    // `used` also covers the blanks after the expression, while text() leaves them out but keeps
    // leading ones: `  x  ` gives the text `  x` and used = 5, so nothing is left over.
    EXPECT_EQ(std::string_view(c.text).substr(used), c.rest);
    EXPECT_TRUE(e->evaluate(env)) << c.text;
  }
}

TEST(Expression, PrefixFailsOnlyWhenNoExpressionStarts) {
  FakeEnv env;
  size_t used = 0;
  EXPECT_FALSE(Expression::compile_prefix("'abc", used, env.context().errors()));
  EXPECT_EQ(env.context().errors().last().number, err::kSyntax);
  EXPECT_FALSE(Expression::compile_prefix("1 + \\", used, env.context().errors()));
  EXPECT_EQ(env.context().errors().last().number, err::kSyntax);
  EXPECT_FALSE(Expression::compile_prefix(", x", used, env.context().errors()));
  EXPECT_EQ(env.context().errors().last().number, err::kMissingOperand);
}

TEST(Expression, OneCompiledFormServesSeveralEnvironments) {
  FakeEnv a, b;
  b.set_field("ODB", "kod", Value(7));
  auto e = Expression::compile("kod * 2", a.context().errors());
  ASSERT_TRUE(e);
  Expression copy = *e;
  EXPECT_EQ(e->evaluate(a)->number(), 2468);
  EXPECT_EQ(copy.evaluate(b)->number(), 14);
  // Going back to the first environment gives 1234 * 2 = 2468 again, so the 7 read from the other
  // one has not stuck.
  EXPECT_EQ(e->evaluate(a)->number(), 2468);
  EXPECT_EQ(e->text(), "kod * 2");
}

TEST(Expression, EvaluationFailuresReachTheContextsHandler) {
  FakeEnv env;
  std::vector<int> seen;
  env.context().errors().set_handler([&](const ErrorEvent& e) {
    seen.push_back(e.number);
    return ErrorAction::Continue;
  });
  auto e = Expression::compile("1 / (x - 5)", env.context().errors());
  ASSERT_TRUE(e);
  // x is 5 here, so the divisor is 0 and the result is empty even though the handler answers
  // Continue. With x = 6 the same compiled form gives 1 / 1, and `seen` must still hold the one
  // earlier error.
  EXPECT_FALSE(e->evaluate(env));
  env.set_variable("x", Value(6));
  EXPECT_EQ(e->evaluate(env)->number(), 1);
  EXPECT_EQ(seen, std::vector<int>{err::kDivisionByZero});
}

}  // namespace
}  // namespace qel::expr
