// An order to a work order: its number ignores the counter's series, each
// line's quantity goes to the work order's item list (a missing item row
// made once), and no stock moves.
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

TEST_F(StockTest, AnOrderToAWorkOrderAddsItsLinesToTheOrdersItems) {
  goods(7, {{"nazwa", Value("Filtr")}});
  goods(8, {{"nazwa", Value("Pasek")}});
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}});
  uint32_t row = 0;
  s().scan(*s().area("NPR"), [&] {
    if (trade::num(s(), "NPR", "magazyn") == 1) row = s().recno("NPR");
    return row == 0;
  });
  if (row == 0) {
    ASSERT_TRUE(s().append_blank("NPR"));
    s().replace("NPR", {{"magazyn", Value(1)}});
    row = s().recno("NPR");
  }
  s().go(row, "NPR");
  s().replace("NPR", {{"num_zl", Value(2)}, {"num_ozl", Value("XYZ")}});
  ASSERT_TRUE(s().append_blank("ZLP"));
  s().replace("ZLP", {{"num_qorv", Value(41)}, {"indeks", Value(8)}, {"il_zam", Value(1.0)}});
  start("ZL.");
  d().set("pole_ktr", Value(41.0, 0));
  d().set("pole_datas", Value(*Date::from_ymd(2024, 1, 3)));
  line(7, 2, 0);
  line(7, 3, 0);
  line(8, -1, 0);
  ASSERT_TRUE(d().rej_zl());
  EXPECT_EQ(trade::txt(s(), "REJ", "dokument").substr(0, 12), "00003/24/_01");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "ZL");
  EXPECT_EQ(trade::num(s(), "REJ", "ilr_poz"), 3);
  EXPECT_EQ(trade::num(s(), "REJ", "ilr_new"), 1);
  EXPECT_EQ(d().text("pole_op"), "_01");
  std::vector<std::pair<double, double>> items;
  s().scan(*s().area("ZLP"), [&] {
    items.push_back({trade::num(s(), "ZLP", "indeks"), trade::num(s(), "ZLP", "il_zam")});
    return true;
  });
  EXPECT_EQ(items, (std::vector<std::pair<double, double>>{{8, 0}, {7, 5}}));
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 5);
}

}  // namespace
}  // namespace qel::stock::testing
