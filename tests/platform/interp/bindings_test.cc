// A compiled expression keeps the fields, variables and procedures it names
// from one evaluation to the next, as a grid or a REPLACE ALL evaluates it
// row after row. Whatever the statements between two evaluations change
// (tables opened and closed, variables made, released or turned into
// arrays, the current area, a store replaced), the next evaluation must read
// what the names stand for now.
#include <gtest/gtest.h>

#include <string>

#include "interp_fixture.h"
#include "platform/expr/expression.h"
#include "platform/store/store_env.h"

namespace qel::interp {
namespace {

class BindingsTest : public InterpTest {
 protected:
  void SetUp() override {
    ok({"CREATE TABLE one (kod N(4), nazwa C(5))", "APPEND BLANK", "REPLACE kod WITH 1",
        "CREATE TABLE two (nazwa C(5), ilosc N(4), kod N(4))", "APPEND BLANK",
        "REPLACE kod WITH 2, ilosc WITH 7", "USE", "SELECT 1", "USE one ALIAS t", "PUBLIC x, y",
        "x = 10", "y = 100"});
    cx.registry().add("f", [](Context&, const Args& a) { return Value(a.number(0) * 1000); });
  }

  // What `e` gives now, evaluated with the one environment the test keeps.
  std::string value(const expr::Expression& e) {
    cx.errors().clear();
    std::optional<Value> v = e.evaluate(env);
    if (!v) return "error " + std::to_string(cx.errors().last().number);
    return v->is_number() ? std::to_string(static_cast<long>(v->number())) : v->text();
  }

  store::StoreEnv env{cx};
};

TEST_F(BindingsTest, NamesFollowWhatTheStatementsBetweenChanged) {
  auto sum = expr::Expression::compile("kod + x", cx.errors());
  auto call = expr::Expression::compile("f(2)", cx.errors());
  auto field = expr::Expression::compile("t.ilosc", cx.errors());
  ASSERT_TRUE(sum && call && field);
  struct Step {
    std::vector<std::string_view> statements;
    const char* sum;    // kod + x
    const char* call;   // f(2): the procedure, or an array's element
    const char* field;  // t.ilosc
  };
  const Step steps[] = {
      {{}, "11", "2000", "error 12"},
      // A new variable, and x released and made again: it lies elsewhere now.
      {{"PUBLIC z", "RELEASE x", "x = 20"}, "21", "2000", "error 12"},
      // Another table under the same alias: kod is its third field.
      {{"USE two ALIAS t"}, "22", "2000", "7"},
      // x an array: named bare, its first element; f an array: f(2) its element.
      {{"DIMENSION x(2)", "x(1) = 30", "DIMENSION f(3)", "f(2) = 5"}, "32", "5", "7"},
      // Released again: f(2) calls the procedure.
      {{"RELEASE f"}, "32", "2000", "7"},
      // An empty area is current: kod is no field, and no variable either.
      {{"SELECT 5"}, "error 12", "2000", "7"},
      {{"kod = 3"}, "33", "2000", "7"},
      // The table closed: the alias is gone.
      {{"SELECT 1", "USE"}, "33", "2000", "error 13"},
  };
  for (const Step& st : steps) {
    for (std::string_view s : st.statements) ok({s});
    SCOPED_TRACE(st.sum);
    // Twice: the second evaluation reads through the bindings the first made.
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(value(*sum), st.sum);
      EXPECT_EQ(value(*call), st.call);
      EXPECT_EQ(value(*field), st.field);
    }
  }
}

// A store replaced as a whole (a new session or variable store in the
// context) shares nothing with the one bound before.
TEST_F(BindingsTest, StoresReplacedAsAWholeAreBoundAnew) {
  auto sum = expr::Expression::compile("kod + x", cx.errors());
  ASSERT_TRUE(sum);
  EXPECT_EQ(value(*sum), "11");
  vars::attach_vars(cx);
  cx.vars->declare("x", Value(40));
  EXPECT_EQ(value(*sum), "41");
  store::attach_session(cx);
  ok({"USE two ALIAS t"});
  EXPECT_EQ(value(*sum), "42");
}

}  // namespace
}  // namespace qel::interp
