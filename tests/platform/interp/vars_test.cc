// Memory variables, arrays, SAVE TO / RESTORE FROM, macros, DO and calls.
#include "interp_fixture.h"

namespace qel::interp {
namespace {

using Vars = InterpTest;

// Runs assignments, arrays, memory files, macros and calls as statements, then looks at the
// variable store directly or reads values back with eval(). Variables last from one ok() call to
// the next within a test, so later checks rely on what earlier statements set. The last two tests
// add C++ functions to the registry and call them from statements.
TEST_F(Vars, AssignAndStore) {
  ok({"x = 1 + 2", "m.y = x * 2", "STORE 'ą' TO a, b", "STOR DATE() TO d"});
  EXPECT_EQ(cx.vars->get("x").number(), 3);
  EXPECT_EQ(cx.vars->get("y").number(), 6);
  EXPECT_EQ(cx.vars->get("b").text(), "ą");
  EXPECT_EQ(cx.vars->get("d").date(), *Date::from_ymd(2024, 1, 15));  // the test clock's day
  ok({"list = 5"});  // an assignment, though the name is a verb
  EXPECT_EQ(cx.vars->get("list").number(), 5);
}

TEST_F(Vars, FieldsDoNotHideAssignment) {
  // The last assignment makes a variable and leaves the field at 7, since only REPLACE writes
  // fields; the m. prefix is needed to read the variable.
  ok({"CREATE TABLE t (kod N(3))", "APPEND BLANK", "REPLACE kod WITH 7", "kod = 1"});
  EXPECT_EQ(eval("kod").number(), 7);  // the field wins when read
  EXPECT_EQ(eval("m.kod").number(), 1);
}

TEST_F(Vars, Arrays) {
  ok({"DIMENSION t(2, 3)", "t(1, 2) = 'a'", "t[2, 3] = 5", "DECLARE u[4]", "u(4) = .T."});
  EXPECT_EQ(eval("t(1, 2)").text(), "a");
  // In a 2 by 3 array, row 2 column 3 is element (2 - 1) * 3 + 3 = 6.
  EXPECT_EQ(eval("t(6)").number(), 5);  // one subscript counts in row order
  EXPECT_TRUE(eval("u[4]").logical());
  ok({"DIMENSION t(3, 3)"});  // grows, keeping the elements in order
  EXPECT_EQ(eval("t(2)").text(), "a");
  ok({"t = 0"});  // a scalar into every element
  EXPECT_EQ(eval("t(9)").number(), 0);
  // The array is now 3 by 3, so 9 is its last subscript.
  EXPECT_EQ(fails("t(10) = 1"), err::kBadArgument);
  EXPECT_EQ(fails("z(1) = 1"), err::kVariableNotFound);
  EXPECT_EQ(fails("DIMENSION w"), err::kSyntax);
  ok({"PUBLIC ARRAY p(2)", "LOCAL l1, l2(3)"});
  EXPECT_TRUE(cx.vars->is_array("p"));
  EXPECT_FALSE(cx.vars->get("l1").logical());
  EXPECT_TRUE(cx.vars->is_array("l2"));
}

TEST_F(Vars, PublicKeepsValuesAndReleaseDrops) {
  // PUBLIC keeps the 5 already in a1 and gives the new a2 a false value, while PRIVATE creates no
  // variable.
  ok({"a1 = 5", "PUBLIC a1, a2", "PRIVATE a3", "PRIVATE ALL LIKE x*"});
  EXPECT_EQ(cx.vars->get("a1").number(), 5);
  EXPECT_FALSE(cx.vars->get("a2").logical());
  EXPECT_FALSE(cx.vars->exists("a3"));
  ok({"b1 = 1", "b2 = 2", "c1 = 3", "RELEASE a1, a2", "RELEASE ALL LIKE b*"});
  EXPECT_FALSE(cx.vars->exists("a1"));
  EXPECT_FALSE(cx.vars->exists("b2"));
  EXPECT_TRUE(cx.vars->exists("c1"));
  // `c?` matches c1, which therefore outlives the first RELEASE; the last one clears it together
  // with d.
  ok({"RELEASE ALL EXCEPT c?", "d = 1", "RELEASE ALL"});
  EXPECT_EQ(cx.vars->size(), 0u);
}

TEST_F(Vars, SaveAndRestore) {
  // magazyny gets the two nmg_ variables, wszystko all three, and bez only inny. The counts below
  // follow from this: 2, then 2 + 1 with ADDITIVE.
  ok({"nmg_01 = 'Główny'", "nmg_02 = 'Drugi'", "inny = 12.5", "SAVE TO magazyny ALL LIKE nmg_*",
      "SAVE TO wszystko", "SAVE TO bez ALL EXCEPT nmg_*"});
  EXPECT_TRUE(std::filesystem::exists(dir / "magazyny.mem"));
  ok({"RELEASE ALL", "RESTORE FROM magazyny"});
  EXPECT_EQ(cx.vars->size(), 2u);
  EXPECT_EQ(cx.vars->get("nmg_01").text(), "Główny");
  ok({"RESTORE FROM bez ADDITIVE"});
  EXPECT_EQ(cx.vars->size(), 3u);
  ok({"x = 1", "RESTORE FROM bez"});  // without ADDITIVE the file's variables only
  EXPECT_EQ(cx.vars->size(), 1u);
  EXPECT_EQ(cx.vars->get("inny").number(), 12.5);
  // The bracketed name is evaluated before the restore replaces the variables, f included. The
  // last form shows that a name in capitals with its extension finds the same file.
  ok({"f = 'wszystko'", "RESTORE FROM (f)", "RELEASE ALL", "RESTORE FROM WSZYSTKO.MEM"});
  EXPECT_EQ(cx.vars->size(), 3u);
  EXPECT_EQ(fails("RESTORE FROM nothing"), err::kFileNotFound);
  testkit::write_file(dir / "bad.mem", "garbage");
  EXPECT_EQ(fails("RESTORE FROM bad"), err::kMemFileInvalid);
  // A missing or unreadable file is found out before the present variables are dropped, so all
  // three remain.
  EXPECT_EQ(cx.vars->size(), 3u);
}

TEST_F(Vars, Macros) {
  // Each statement's macros are filled in when it is reached, so t and n can be set in the same
  // list. The dot ends the name, and `&n. * 10` becomes 2 * 10.
  ok({"CREATE TABLE goods (kod N(3))", "USE", "t = 'goods'", "USE &t", "n = '2'", "APPEND BLANK",
      "REPLACE kod WITH &n. * 10", "f = 'kod'"});
  EXPECT_EQ(eval("&f").number(), 20);
  EXPECT_EQ(eval("ALIAS()").text(), "GOODS");
  EXPECT_EQ(fails("USE &nothing"), err::kVariableNotFound);
  EXPECT_EQ(fails("GO &n2"), err::kVariableNotFound);
  ok({"n2 = 2"});
  EXPECT_EQ(fails("GO &n2"), err::kDataTypeMismatch);  // a macro needs text
}

TEST_F(Vars, DoPassesVariablesByReference) {
  std::vector<Value> seen;
  cx.registry().add("bump", [&](Context&, std::vector<Value>& args) {
    // Copies the arguments before they are raised, so seen[2] is the 15 that was passed and not
    // 16.
    seen = args;
    for (Value& v : args)
      if (v.is_number()) v = Value(v.number() + 1);
    return Value(true);
  });
  ok({"a = 1", "b = 10", "DO bump WITH a, (b), b + 5, 'x'"});
  // DO writes the changed argument back into a plain variable; brackets turn it into an expression
  // with nowhere to write to.
  EXPECT_EQ(cx.vars->get("a").number(), 2);   // by reference
  EXPECT_EQ(cx.vars->get("b").number(), 10);  // in brackets: by value
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2].number(), 15);
  // A call without WITH passes no arguments. The name is found in either case, and m.a is also
  // passed by reference, going from 2 to 3.
  ok({"DO bump", "do BUMP with m.a"});
  EXPECT_EQ(cx.vars->get("a").number(), 3);
  EXPECT_EQ(fails("DO nothing WITH 1"), err::kUnknownFunction);
}

TEST_F(Vars, CallsReachTheRegistry) {
  cx.registry().add("twice", [](Context&, std::vector<Value>& a) {
    return Value(a.empty() ? 0.0 : a[0].number() * 2);
  });
  cx.registry().add("fails", [](Context& c, std::vector<Value>&) {
    // raise() only records the error and the function still returns normally; the statement must
    // notice the report after the call.
    c.errors().raise(err::kFileNotFound, {});
    return Value(false);
  });
  // Covers the three ways to call: inside an expression, after '=', and as a bare statement that
  // drops the result.
  ok({"x = twice(21)", "= twice(1)", "twice(2)"});
  EXPECT_EQ(cx.vars->get("x").number(), 42);
  EXPECT_EQ(fails("DO fails"), err::kFileNotFound);  // a procedure's report fails the statement
  EXPECT_EQ(fails("fails()"), err::kFileNotFound);
  EXPECT_EQ(fails("x = nothing(1)"), err::kUnknownFunction);
}

}  // namespace
}  // namespace qel::interp
