/*
 * Drives the variable store directly: scalars and arrays under names that ignore letter case,
 * releases by name and by pattern, aliases, and the count that moves when a value changes. Each
 * test builds its own store and reads back what it wrote, often through another spelling or a
 * second name. The change count comes from a free function outside the stores, so it is compared
 * before and after a step, not with a fixed number. Bound variables are read and written through a
 * context, so that test attaches its store to one.
 */
#include "platform/vars/var_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/core/context.h"
#include "platform/vars/bound_vars.h"
#include "platform/vars/value_changes.h"

namespace qel::vars {

TEST(VarStore, NamesIgnoreLetterCaseAndKeepTheirSpelling) {
  VarStore s;
  s.declare("Std_Param", Value("0111"));
  EXPECT_TRUE(s.exists("STD_PARAM"));
  EXPECT_EQ(s.get("std_param").text(), "0111");
  s.set("STD_PARAM", Value("1"));
  EXPECT_EQ(s.get("Std_Param").text(), "1");
  EXPECT_EQ(s.names(), std::vector<std::string>{"Std_Param"});
  EXPECT_TRUE(s.get("missing").is_null());
  EXPECT_EQ(s.find("missing"), nullptr);
}

TEST(VarStore, DeclareReplacesValueAndKindSetCreates) {
  VarStore s;
  s.declare("a", Value(1));
  s.declare("a", Value("x"));
  EXPECT_EQ(s.get("a").text(), "x");
  s.set("b", Value(true));  // assignment to an unknown name creates it
  EXPECT_TRUE(s.get("b").logical());
  EXPECT_EQ(s.size(), 2u);
}

TEST(VarStore, ArraysHoldFalseAndTakeScalarsInEveryElement) {
  VarStore s;
  s.declare_array("tb_buf", 3, 2);
  ASSERT_TRUE(s.is_array("TB_BUF"));
  Array* a = s.array("tb_buf");
  EXPECT_EQ(a->size(), 6u);
  EXPECT_FALSE(a->at(3, 2)->logical());
  EXPECT_TRUE(a->at(3, 2)->is_logical());
  EXPECT_TRUE(a->set(2, 1, Value(7)));
  // Both indexes start at 1 and the cells run row by row: row 2, column 1 of two columns is item
  // (2 - 1) * 2 + 1 = 3.
  EXPECT_EQ(a->item(3)->number(), 7);  // row-major
  EXPECT_FALSE(a->set(4, 1, Value(1)));
  EXPECT_EQ(a->at(1, 3), nullptr);
  EXPECT_EQ(s.find("tb_buf"), nullptr);  // not a scalar
  // Assigning to the array's name fills its cells and leaves it an array; the 7 set above is
  // overwritten too.
  s.set("tb_buf", Value("x"));
  for (const Value& v : s.array("tb_buf")->cells()) EXPECT_EQ(v.text(), "x");

  Array one(4);
  EXPECT_FALSE(one.two_dimensional());
  EXPECT_TRUE(one.set(4, 0, Value(1)));
  // Columns 0 and 1 name the same cell of a one-dimensional array, so this 2 replaces the 1 just
  // set; column 2 is out of range.
  EXPECT_TRUE(one.set(4, 1, Value(2)));
  EXPECT_EQ(one.at(4)->number(), 2);
  EXPECT_EQ(one.at(4, 2), nullptr);
}

TEST(VarStore, ReleaseByNameAndPatternKeepsCreationOrder) {
  VarStore s;
  for (const char* n : {"std_a", "nmg_01", "std_b", "nmg_1", "x"}) s.declare(n, Value(0));
  // Each ? stands for exactly one character: nmg_01 matches, while nmg_1 is one short and stays
  // for release_except to take below.
  EXPECT_EQ(s.release_like("nmg_??"), 1u);
  EXPECT_FALSE(s.exists("nmg_01"));
  EXPECT_TRUE(s.exists("nmg_1"));
  EXPECT_TRUE(s.release("X"));
  EXPECT_FALSE(s.release("x"));
  EXPECT_EQ(s.release_except("std_*"), 1u);
  EXPECT_EQ(s.names(), (std::vector<std::string>{"std_a", "std_b"}));
  s.declare("std_a", Value(1));  // redeclared: keeps its place
  s.declare("nmg_02", Value(1));
  EXPECT_EQ(s.names(), (std::vector<std::string>{"std_a", "std_b", "nmg_02"}));
  s.release_all();
  EXPECT_EQ(s.size(), 0u);
}

TEST(VarStore, ManyReleasesLeaveLookupsRight) {
  VarStore s;
  for (int i = 0; i < 200; ++i) s.declare("v" + std::to_string(i), Value(i));
  // The releases leave gaps between the survivors, so a lookup that still used a variable's old
  // position would return another one's number.
  for (int i = 0; i < 200; i += 2) s.release("v" + std::to_string(i));
  EXPECT_EQ(s.size(), 100u);
  for (int i = 1; i < 200; i += 2) EXPECT_EQ(s.get("V" + std::to_string(i)).number(), i);
  EXPECT_EQ(s.names().front(), "v1");
}

TEST(VarStore, AnAliasIsASecondNameOfOneVariable) {
  VarStore s;
  s.declare("TEST_PRD_STAN", Value(true));  // set before the alias: the alias takes the name over
  s.declare("test_jux_stan", Value(false));
  s.alias("test_prd_stan", "test_jux_stan");
  EXPECT_FALSE(s.get("test_prd_stan").logical());
  s.set("Test_Prd_Stan", Value(true));
  EXPECT_TRUE(s.get("test_jux_stan").logical());
  s.declare("test_jux_stan", Value(false));
  EXPECT_FALSE(s.get("test_prd_stan").logical());
  EXPECT_EQ(s.names(), std::vector<std::string>{"test_jux_stan"});
  // Releasing through the alias removes the target variable but not the alias, which is why the
  // next set creates test_jux_stan again.
  EXPECT_TRUE(s.release("test_prd_stan"));
  EXPECT_FALSE(s.exists("test_jux_stan"));
  s.set("test_prd_stan", Value(true));  // made through the alias, named as the target
  EXPECT_EQ(s.names(), std::vector<std::string>{"test_jux_stan"});
  s.release_all();
  s.declare("test_jux_stan", Value(true));
  EXPECT_TRUE(s.get("test_prd_stan").logical()) << "RELEASE ALL keeps the alias";
}

TEST(VarStore, AttachesToTheContext) {
  Context cx;
  VarStore& s = attach_vars(cx);
  EXPECT_EQ(cx.vars.get(), &s);
}

// Every way a value can change moves the change count; reading leaves it.
TEST(VarStore, EveryChangeOfAValueMovesTheChangeCountAndReadingDoesNot) {
  Context cx;
  VarStore& s = attach_vars(cx);
  s.declare("a", Value(1));
  s.declare_array("t", 2);
  BoundVars bound({"a"});
  VarStore other;
  other.declare("r", Value(1));
  const std::string saved = write_mem(other.chosen(Selection::all()));
  // The rows run in order on one store and lean on each other: put and release use the b that
  // declare made, and t has to last until "release like".
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"set", [&] { s.set("a", Value(2)); }},
      {"set to the same value", [&] { s.set("a", Value(2)); }},
      {"set of an array", [&] { s.set("t", Value(3)); }},
      {"declare", [&] { s.declare("b", Value(1)); }},
      {"put", [&] { s.put("b", Variable(Value(5))); }},
      {"array lent for writing", [&] { s.array("t")->set(1, 0, Value(4)); }},
      {"alias", [&] { s.alias("c", "a"); }},
      {"bound set", [&] { bound.set(cx, 0, Value(6)); }},
      {"release", [&] { s.release("b"); }},
      {"release like", [&] { s.release_like("t*"); }},
      {"restore", [&] { s.restore_bytes(saved, "x.mem", Restore::Additive); }},
      {"release all", [&] { s.release_all(); }},
  };
  for (const auto& [what, change] : changes) {
    const uint64_t before = value_changes();
    change();
    EXPECT_NE(value_changes(), before) << what;
  }
  s.declare("a", Value(1));
  s.declare_array("t", 2);
  const uint64_t before = value_changes();
  // The const reference selects the read-only overloads; through s itself, array() would lend the
  // cells for writing.
  const VarStore& read = s;
  EXPECT_EQ(read.get("a").number(), 1);
  EXPECT_NE(read.find("a"), nullptr);
  EXPECT_NE(read.array("t"), nullptr);
  EXPECT_TRUE(read.exists("t"));
  // The binding outlives "release all": index 0 finds the a that was declared afresh.
  EXPECT_EQ(bound.get(cx, 0)->number(), 1);
  EXPECT_EQ(value_changes(), before);
}

}  // namespace qel::vars
