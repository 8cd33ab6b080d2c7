// The price history: the purchase side of the item's newest lines, the
// caller's contractor highlighted, a double click putting the price into
// the stock window's price box, the table erased on closing.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "stock/options/hist_cen_window.h"
#include "stock/window/m_rob_zak_window.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Runs the registered "hist_cen" routine and build_price_history on stock movements written
// straight into OBR, and reads the outcome from the PKC table, the open windows and the target
// price box. SetUp registers the routine once the base fixture is ready; turnover adds movements
// and prices reads the result back in table order. Two tests go through the window, from the call
// with its three arguments to the double click on a row, and the third calls the builder directly.
class HistCenTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    register_hist_cen(cx_.registry());
  }
  void TearDown() override {
    if (cx_.windows) cx_.windows->close_all();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StockTest::TearDown();
  }
  // The day counts from 1 January 2024, so a larger one means a newer line. cenat is set 100 above
  // cenar, so a result of 110 instead of 10 would show that the wrong price was taken.
  void turnover(double ind, const char* kind, int day, double price, double ktr = 0) {
    ASSERT_TRUE(s().append_blank("OBR"));
    s().replace("OBR", {{"indeks", Value(ind, 0)},
                        {"rodzaj", Value(kind)},
                        {"data", Value(Date::from_ymd(2024, 1, 1)->plus_days(day))},
                        {"cenar", Value(price)},
                        {"cenat", Value(price + 100)},
                        {"kontrahent", Value(ktr, 0)}});
  }
  std::vector<double> prices() {
    std::vector<double> out;
    for (const Value& v : column("PKC", "cenar")) out.push_back(v.number());
    return out;
  }
};

TEST_F(HistCenTest, TheNewestPurchaseSideLinesAndADoubleClickIntoTheStockWindow) {
  goods(7);
  turnover(7, "PZ", 1, 10, 123);
  turnover(7, "FV", 2, 15, 123);
  turnover(7, "MM", 3, 11);
  turnover(7, "PW", 4, 12);
  turnover(8, "PZ", 5, 99);
  desk_.reset();
  ASSERT_TRUE(open_m_rob_zak(cx_).logical());
  cx_.vars->set("glob_ktr", Value(123));
  // Z asks for the purchase side, 7 is the item, and the last argument names the window and the
  // box in it that receive the chosen price.
  std::vector<Value> args{Value("Z"), Value(7), Value("zak_obj.pole_cenar")};
  ASSERT_TRUE((*cx_.registry().find("hist_cen"))(cx_, args).logical());
  QWidget* h = cx_.windows->find("hist_cen");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->windowTitle(), "Historia cen - [7]");
  // The FV line at 15 is a sale and the 99 belongs to item 8, which leaves PW, MM and PZ of days
  // 4, 3 and 1.
  EXPECT_EQ(prices(), (std::vector<double>{12, 11, 10}));  // newest first, no sale
  // The path is taken while PKC is open, because the area is gone once the window has closed.
  const std::filesystem::path file = s().area("PKC")->table->path();
  EXPECT_TRUE(std::filesystem::exists(file));
  auto* grid = h->findChild<ui::GridView*>("Grid1");
  // Rows count from 0 here, so row 2 is the third price, 10.
  grid->go_to_row(2);
  emit grid->row_activated(2);  // the double click
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* stock = cx_.windows->find_as<MRobZak>("zak_obj");
  EXPECT_EQ(stock->findChild<QLineEdit*>("pole_cenar")->text(), "10");
  EXPECT_DOUBLE_EQ(stock->desk().num("pole_cenar"), 10);  // never the currency price
  EXPECT_FALSE(cx_.windows->is_open("hist_cen"));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(trade::is_open(s(), "PKC"));
}

// The sales window opens it with its own arguments: the sale side, and the
// price into its own box.
TEST_F(HistCenTest, TheSalesWindowsArgumentsGiveSalesIntoItsPriceBox) {
  goods(7);
  turnover(7, "PZ", 1, 10);
  turnover(7, "FV", 2, 15, 55);
  turnover(7, "FK", 3, 14);
  if (!cx_.windows) cx_.windows = std::make_shared<ui::WindowRegistry>();
  // A bare widget is enough as the target, since the price box is found by its object name.
  cx_.windows->open("spr_obj", [] {
    auto* w = new QWidget;
    (new QLineEdit(w))->setObjectName("pole_cenar");
    return w;
  });
  cx_.vars->set("glob_ktr", Value(55));
  std::vector<Value> args{Value("S"), Value(7), Value("spr_obj.pole_cenar")};
  ASSERT_TRUE((*cx_.registry().find("hist_cen"))(cx_, args).logical());
  EXPECT_EQ(prices(), (std::vector<double>{14, 15}));
  auto* grid = cx_.windows->find("hist_cen")->findChild<ui::GridView*>("Grid1");
  grid->go_to_row(1);
  emit grid->row_activated(1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(cx_.windows->find("spr_obj")->findChild<QLineEdit*>("pole_cenar")->text(), "15.0000");
  EXPECT_FALSE(cx_.windows->is_open("hist_cen"));
}

TEST_F(HistCenTest, OnlyTheHundredNewestLinesAreLookedAt) {
  goods(8);
  turnover(8, "PZ", 0, 5);
  for (int i = 1; i <= 100; ++i) turnover(8, "FV", i, 9);
  // The hundred-line limit comes before the choice of side. The PZ line is the oldest of 101, so
  // it falls out and the purchase side stays empty although the item has a purchase.
  build_price_history(cx_, "Z", 8);
  EXPECT_TRUE(prices().empty());
  build_price_history(cx_, "S", 8);
  EXPECT_EQ(prices().size(), 100u);
}

}  // namespace
}  // namespace qel::stock::testing
