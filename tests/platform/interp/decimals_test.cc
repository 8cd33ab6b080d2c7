// SET DECIMALS: the fewest places `?` shows for computed numbers, while
// fields, literals and products keep their own; SET("DECIMALS") and AVERAGE.
#include "interp_fixture.h"

namespace qel::interp {
namespace {

using Decimals = InterpTest;

TEST_F(Decimals, ComputedNumbersShowAtLeastTheSetting) {
  struct Case {
    const char* set;  // "" = a new session's setting
    const char* expr;
    const char* shown;
  };
  const Case cases[] = {
      {"", "10/3", "3.33"},
      {"", "2^3", "8.00"},
      {"", "SQRT(2)", "1.41"},
      {"", "VAL('12')", "12.00"},
      {"", "PI()", "3.14"},
      {"", "SET('DECIMALS')", "2"},
      {"4", "10/3", "3.3333"},
      {"4", "10/3 + 1", "4.3333"},
      {"4", "1.123456/3", "0.374485"},  // an operand's own places win
      {"4", "2**3", "8.0000"},
      {"4", "SQRT(2)", "1.4142"},
      {"4", "LOG(10)", "2.3026"},
      {"4", "EXP(1)", "2.7183"},
      {"4", "VAL('12')", "12.0000"},
      {"4", "VAL('1.123456')", "1.123456"},
      {"4", "PI()", "3.1416"},
      {"4", "TRANSFORM(10/3)", "3.3333"},
      {"4", "3*2", "6"},  // products keep the places of their factors
      {"4", "1.5*1.5", "2.25"},
      {"4", "1.5 + 1", "2.5"},
      {"4", "cena", "10.00"},  // a field keeps its own
      {"4", "SET('DECIMALS')", "4"},
      {"4", "SET('deci')", "4"},
      {"0", "7/2", "4"},
      {"0", "SQRT(2)", "1"},
      {"18", "SET('DECIMALS')", "18"},
  };
  make_goods();
  for (const Case& c : cases) {
    ok({std::string("SET DECIMALS TO ") + c.set, std::string("? ") + c.expr});
    EXPECT_EQ(lines(), std::vector<std::string>{c.shown}) << c.set << " " << c.expr;
  }
}

TEST_F(Decimals, SettingItAndWhatIsRefused) {
  ok({"SET DECI TO 3.9"});  // a cut keyword; the places truncated
  EXPECT_EQ(cx.session->decimals, 3);
  ok({"x = 5", "SET DECIMALS TO x + 1"});
  EXPECT_EQ(cx.session->decimals, 6);
  EXPECT_EQ(fails("SET DECIMALS TO 19"), err::kBadArgument);
  EXPECT_EQ(fails("SET DECIMALS TO -1"), err::kBadArgument);
  EXPECT_EQ(fails("SET DECIMALS TO 'a'"), err::kDataTypeMismatch);
  EXPECT_EQ(fails("SET DECIMALS 4"), err::kUnknownPhrase);
  EXPECT_EQ(fails("? SET('NOTHING')"), err::kBadArgument);
  EXPECT_EQ(cx.session->decimals, 6);  // refused settings change nothing
  ok({"SET DECIMALS TO"});
  EXPECT_EQ(cx.session->decimals, 2);
  EXPECT_EQ(eval("SET('EXACT')").text(), "OFF");
}

TEST_F(Decimals, AverageIsComputed) {
  make_goods();
  ok({"SET DECIMALS TO 4", "AVERAGE kod, cena TO a, b", "? a, b", "SUM kod TO s", "? s"});
  EXPECT_EQ(lines(), (std::vector<std::string>{"3.0000 30.0000", "15"}));
}

}  // namespace
}  // namespace qel::interp
