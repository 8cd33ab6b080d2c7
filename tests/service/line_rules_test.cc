// The price rules of the line panel and the texts that name a service issue.
#include <gtest/gtest.h>

#include "service/issue/service_numbers.h"
#include "service/reservation/line_rules.h"

namespace qel::service {
namespace {

// Checks the arithmetic that ties a line's discounts, realisation price and gross together, and
// the exact layout of issue numbers and links. The price tests fill a Prices by hand and call
// set_retail before any leave_ function, because those work from the retail price. The functions
// are called directly, without a fixture or a database.
TEST(LineRules, TheAdditionalDiscountIsBoundedByTheLimit) {
  Prices p;
  p.r1 = 10;
  p.limit = 15;
  p.vat = 23;
  set_retail(p, 200);
  EXPECT_DOUBLE_EQ(p.realisation, 180);
  // The two discounts add up and may not pass the limit: 15 - 10 leaves 5 of the 8 asked for. The
  // price is 200 less 15 % = 170, and 170 * 1.23 = 209.10.
  leave_r2(p, 8);
  EXPECT_DOUBLE_EQ(p.r2, 5);
  EXPECT_DOUBLE_EQ(p.realisation, 170);
  EXPECT_DOUBLE_EQ(p.gross, 209.10);
  // (170 - 165) / 170 is 2.94 %, shown with one decimal.
  const Margin m = margin_of(p.realisation, 165, false);
  EXPECT_EQ(m.text, "Marża wynikowa: 2.9 %");
  EXPECT_TRUE(m.red);
}

TEST(LineRules, ARealisationPriceBelowTheLimitIsRaisedToIt) {
  struct Case {
    double realisation, r2, result;
  } cases[] = {{190, -5, 190}, {175, 2.5, 175}, {160, 5, 170}};
  for (const Case& c : cases) {
    Prices p;
    p.r1 = 10;
    p.limit = 15;
    set_retail(p, 200);
    leave_realisation(p, c.realisation);
    EXPECT_DOUBLE_EQ(p.realisation, c.result) << c.realisation;
    EXPECT_NEAR(p.r2, c.r2, 1e-9) << c.realisation;
  }
}

TEST(LineRules, MarginTexts) {
  EXPECT_EQ(margin_of(0, 10, false).text, "Marża nieznana");
  EXPECT_EQ(margin_of(100, 0, false).text, "Marża nieznana");
  EXPECT_EQ(margin_of(100, 50, true).text, "Towar typu koszt - nie do sprzedaży");
  // The margin is taken on the price, 20 / 100, not on the cost, which would give 25 %.
  const Margin ok = margin_of(100, 80, false);
  EXPECT_EQ(ok.text, "Marża wynikowa: 20.0 %");
  EXPECT_FALSE(ok.red);
  Prices exempt;
  exempt.vat = -1;
  set_retail(exempt, 100);
  EXPECT_DOUBLE_EQ(exempt.gross, 100) << "an exempt rate adds nothing";
}

TEST(LineRules, PriceTypeOfAnOrder) {
  for (const char* t : {"D", "H", "1", "9"}) EXPECT_EQ(price_type(t), t);
  // "DD" shows that the whole text is compared, not its first character.
  for (const char* t : {"", " ", "X", "0", "DD"}) EXPECT_EQ(price_type(t), "D") << t;
}

TEST(IssueNumbers, AnEmptySeriesBecomesTheWarehouse) {
  const Date today = *Date::from_ymd(2026, 12, 28);
  EXPECT_EQ(issue_number(12, "   ", 3, "", today), "00012/26/_03");
  EXPECT_EQ(issue_number(12, "   ", 3, "X", today), "00012/26/_03/X");
  EXPECT_EQ(issue_number(12, "ABC", 3, "", today), "00012/26/ABC");
}

TEST(IssueNumbers, LinkTexts) {
  EXPECT_EQ(issue_link(42, "VUD", 1234, "P", 3), "000042/VUD/001234 P3");
  // An empty type with number 0 becomes three blanks, which keeps the link at 20 characters.
  EXPECT_EQ(issue_link(2, "JUX", 77, "", 0), "000002/JUX/000077   ");
  EXPECT_EQ(issue_link(42, "VUD", 1234, "P", 3).size(), 20u);
}

}  // namespace
}  // namespace qel::service
