// The advances an imported invoice settles: the oldest nine open ones of
// the customer, booked ones shown but not choosable, every paid one to be
// decided before "Gotowe", a choice worth more than the invoice refused,
// and the choice handed back in lp_zali and tb_zali.
#include "sales/registration/zalicz_i.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "platform/core/registry.h"
#include "platform/ui/text_box.h"
#include "platform/ui/windowless.h"
#include "platform/vars/array.h"
#include "sales_fixture.h"
#include "testkit/qt/close_windows.h"

namespace qel::sales {
namespace {

class AdvancePicker : public testing::SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    cx_.vars->set("lp_zali", Value(-1));
  }
  void TearDown() override { testkit::close_open_windows(); }
  void advance(int day, const char* status, double kwota, double ktr = 8) {
    ASSERT_TRUE(s().append_blank("WPL"));
    ASSERT_TRUE(s().replace("WPL", {{"typ_kontr", Value("O")},
                                    {"kontrahent", Value(ktr, 0)},
                                    {"status", Value(status)},
                                    {"kwota", Value(kwota, 2)},
                                    {"f_zal_vat", Value(kwota * 23 / 123, 2)},
                                    {"f_zal_nr", Value(day)},
                                    {"f_zal_rk", Value(6)},
                                    {"f_zal_op", Value("ZAL")},
                                    {"f_zal_dt", Value(*Date::from_ymd(2026, 3, day))},
                                    {"opis", Value("Zaliczka " + std::to_string(day))},
                                    {"data", Value(*Date::from_ymd(2026, 3, day))}}));
  }
  double lp() { return cx_.vars->get("lp_zali").number(); }
  const Value& tb(size_t row, size_t col) { return *cx_.vars->array("tb_zali")->at(row, col); }
};

TEST_F(AdvancePicker, ShowsTheNineOldestOpenOnesAndBookedOnesCannotBeTicked) {
  advance(1, "OLD", 50);  // settled: not offered
  advance(2, "BLK", 60);  // booked, not paid
  for (int d = 3; d <= 12; ++d) advance(d, "NEW", 100);
  advance(4, "NEW", 70, 9);  // another customer's
  ZaliczIWindow w(cx_, 8, 1000);
  ASSERT_EQ(w.rows().size(), 9u);
  EXPECT_EQ(w.box("pole_zf1")->value(), "     2/06/ZAL");
  EXPECT_FALSE(w.check(1)->isEnabled());
  EXPECT_EQ(w.box("r1")->value(), "0");
  EXPECT_EQ(w.box("pole_zf9")->value(), "    10/06/ZAL");  // 11 and 12 left out
  EXPECT_EQ(w.check(2)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(w.box("pole_brutto")->value(), "1,000.00");
  // Undecided rows refuse "Gotowe" and the window stays.
  w.button("bt_ok")->click();
  EXPECT_EQ(last_text(),
            "Musisz jednoznacznie określić status każdej zaliczki gotowej do rozliczenia...");
  EXPECT_EQ(w.result(), 0);
}

TEST_F(AdvancePicker, ChoiceUpToTheInvoiceGoesBackInScreenOrder) {
  advance(3, "NEW", 300);
  advance(4, "NEW", 0);  // an advance of 0 adds nothing
  advance(5, "NEW", 200);
  advance(6, "NEW", 150);
  ZaliczIWindow w(cx_, 8, 500);
  // One click a row: an undecided or unticked box is ticked, a ticked one unticked.
  struct Step {
    int row;
    double lp;
    const char* left;
    bool ok;
  } steps[] = {
      {1, 1, "200.00", true}, {3, 2, "0.00", true},     {2, 2, "0.00", true},
      {7, 2, "0.00", true},   {4, 3, "-150.00", false}, {4, 2, "0.00", true},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.row);
    w.check(st.row)->click();
    EXPECT_EQ(lp(), st.lp);
    EXPECT_EQ(w.box("pole_do_zapl")->value(), st.left);
    EXPECT_EQ(w.button("bt_ok")->isEnabled(), st.ok);
  }
  EXPECT_EQ(w.box("pole_zaliczki")->value(), "500.00");
  EXPECT_TRUE(w.box("pole_zk1")->font().bold());
  EXPECT_FALSE(w.box("pole_zk4")->font().bold());
  w.button("bt_ok")->click();
  EXPECT_EQ(w.result(), 1);
  ASSERT_EQ(lp(), 2);
  EXPECT_EQ(tb(1, 1).number(), 300);
  EXPECT_EQ(tb(2, 1).number(), 200);
  EXPECT_EQ(tb(2, 2).number(), 3);  // its record in WPLATY
  EXPECT_EQ(tb(2, 3).text(), "     5/06/ZAL");
  EXPECT_EQ(tb(2, 4).text(), "Zaliczka 5");
}

TEST_F(AdvancePicker, GivingUpOrNoAdvancesAtAll) {
  {
    ZaliczIWindow w(cx_, 8, 500);
    EXPECT_TRUE(w.rows().empty());
    w.button("bt_ok")->click();
    EXPECT_EQ(lp(), 0);
  }
  advance(3, "NEW", 300);
  {
    ZaliczIWindow w(cx_, 8, 500);
    w.check(1)->click();
    EXPECT_EQ(lp(), 1);
    w.button("bt_rez")->click();
    EXPECT_EQ(lp(), -1);
  }
  // Opened by name without a display: it closes as Esc would.
  ui::set_windowless(true);
  std::vector<Value> args = {Value(8), Value(500, 2)};
  (*cx_.registry().find("zalicz_i"))(cx_, args);
  ui::set_windowless(false);
  EXPECT_EQ(lp(), -1);
}

}  // namespace
}  // namespace qel::sales
