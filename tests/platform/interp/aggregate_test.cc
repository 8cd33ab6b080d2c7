// COUNT, SUM and AVERAGE over scopes, TO variables and arrays.
#include "interp_fixture.h"

namespace qel::interp {
namespace {

class Aggregate : public InterpTest {
 protected:
  // The table is made anew before each test, so one test may move the record pointer or close the
  // table without affecting the next.
  void SetUp() override { make_goods(); }
};

// The phrases may come in either order, FOR before or after TO. WHILE stops at the fourth record,
// where ILOSC is 0, and gives 3; FOR with the same condition would also count the fifth. For KOD
// below 3 the sum is 10 * 2 + 20 * 3 = 80. An average over no records is 0, not an error.
TEST_F(Aggregate, CountAndSumTo) {
  // CENA is 10..50, ILOSC 2 3 4 0 6.
  struct Case {
    const char* statement;
    const char* var;
    double value;
  } cases[] = {
      {"COUNT TO n", "n", 5},
      {"COUNT FOR ilosc > 2 TO n", "n", 3},
      {"COUNT TO n FOR ilosc > 2", "n", 3},
      {"GO 2\nCOUNT NEXT 2 TO n", "n", 2},
      {"GO 2\nCOUNT REST TO n", "n", 4},
      {"GO TOP\nCOUNT WHILE ilosc > 0 TO n", "n", 3},
      {"SUM cena TO s", "s", 150},
      {"SUM cena * ilosc TO s FOR kod < 3", "s", 80},
      {"SUM ALL cena, ilosc TO s, t", "t", 15},
      {"AVERAGE cena TO s FOR kod > 3", "s", 45},
      {"AVERAGE cena TO s FOR kod > 9", "s", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::string s = c.statement;
    size_t nl = s.find('\n');
    // The statement before the line break runs first to place the record pointer, because NEXT and
    // REST count from the current record: from record 2, REST covers 4 of the 5.
    if (nl != std::string::npos) ok({s.substr(0, nl)}), s = s.substr(nl + 1);
    ok({s});
    EXPECT_EQ(cx.vars->get(c.var).number(), c.value);
  }
}

TEST_F(Aggregate, SumKeepsDecimalsAndFillsArrays) {
  ok({"SUM cena, ilosc TO ARRAY tot"});
  EXPECT_EQ(eval("tot(1)").number(), 150);
  EXPECT_EQ(eval("tot(2)").number(), 15);
  ok({"SUM TO ARRAY all_n"});  // every numeric field: KOD, CENA, ILOSC
  EXPECT_EQ(eval("STR(all_n(1)) + STR(all_n(2)) + STR(all_n(3))").text(),
            "        15       150        15");
  // The array gets exactly one element per sum, so a fourth index is out of range.
  EXPECT_EQ(fails("? all_n(4)"), err::kBadArgument);
  // Without TO the result is printed: SUM adds a heading and keeps the field's decimals, COUNT
  // shows just the number.
  ok({"SUM cena"});
  EXPECT_EQ(lines(), (std::vector<std::string>{"  cena", "150.00"}));
  ok({"COUNT FOR kod > 1"});
  EXPECT_EQ(lines(), (std::vector<std::string>{"4"}));
}

TEST_F(Aggregate, Failures) {
  EXPECT_EQ(fails("SUM nazwa TO x"), err::kDataTypeMismatch);
  // Two sums need two variables or an array, so a single name is a syntax error.
  EXPECT_EQ(fails("SUM cena, ilosc TO x"), err::kSyntax);
  EXPECT_EQ(fails("COUNT TO"), err::kSyntax);
  EXPECT_EQ(fails("COUNT FOR nazwa TO n"), err::kDataTypeMismatch);
  EXPECT_EQ(fails("COUNT TO n TO m"), err::kUnknownPhrase);
  // Closes the table, so it has to come after the failures above that need its fields.
  ok({"USE"});
  EXPECT_EQ(fails("COUNT TO n"), err::kNoTable);
}

}  // namespace
}  // namespace qel::interp
