/*
 * Checks the order history of one item, first through fill_history and keep_open_only, then
 * through the window AnalZamWindow. Lines from ZMP_D land in the suppliers' list and lines from
 * ZMP_O in the customers' list, each joined with the priority and number of its header.
 * fill_history has to run before keep_open_only, which narrows the lists already filled.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "orders/anal_zam_window.h"
#include "orders/order_history.h"
#include "orders/orders_fixture.h"
#include "orders/register_orders2.h"
#include "platform/ui/grid_view.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

// The field ne names the header the line belongs to; line() stores it as num_ewid.
struct OrderLine {
  double ilosc, realizacja;
  double ne;
  const char* komentarz = "";
};

class OrderHistoryTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
  }
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  // An order header of warehouse `mg` with entry number `ne`.
  void header(const char* head, double ne, double number, const char* prior, int mg = 1) {
    ASSERT_TRUE(s().append_blank(head));
    ASSERT_TRUE(s().replace(head, {{"magazyn", Value(mg)},
                                   {"num_ewid", Value(ne, 0)},
                                   {"data", Value(day(2023, 5, 2))},
                                   {"godzina", Value("09:15")},
                                   {"zamowienie", Value(number, 0)},
                                   {"rok", Value(23)},
                                   {"opis", Value("_01")},
                                   {"priorytet", Value(prior)}}));
  }
  // Writes the same data and godzina as header(), so a line and its header agree on these as well
  // as on num_ewid.
  void line(const char* lines, double ind, const OrderLine& l) {
    ASSERT_TRUE(s().append_blank(lines));
    ASSERT_TRUE(s().replace(lines, {{"indeks", Value(ind, 0)},
                                    {"kontrahent", Value(10)},
                                    {"ilosc", Value(l.ilosc, 3)},
                                    {"realizacja", Value(l.realizacja, 3)},
                                    {"num_ewid", Value(l.ne, 0)},
                                    {"data", Value(day(2023, 5, 2))},
                                    {"godzina", Value("09:15")},
                                    {"komentarz", Value(l.komentarz)}}));
  }
  // Values come in scan order, unsorted, so the expected lists also fix the order of the rows.
  std::vector<double> column(const char* alias, const char* f) {
    std::vector<double> out;
    s().scan(*s().area(s().area_of(alias)), [&] {
      out.push_back(trade::num(s(), alias, f));
      return true;
    });
    return out;
  }
};

TEST_F(OrderHistoryTest, BothSidesOfOneItemWithTheirOrdersAndOnlyTheOpenOnesAfter) {
  header("ZMA_D", 1, 123456, "P");
  header("ZMA_O", 2, 1234, "E");
  header("ZMA_O", 3, 77, "S", 2);  // of another warehouse
  line("ZMP_D", 100, {5, 5, 1, "pilne"});
  line("ZMP_D", 100, {5, 4.5, 1});
  line("ZMP_D", 101, {9, 0, 1});  // another item
  line("ZMP_O", 100, {2, 3, 2});
  // Its header is in warehouse 2 while the history is for warehouse 1, so the line itself is
  // listed but gets a blank priority.
  line("ZMP_O", 100, {0.04, 0, 3});
  ASSERT_TRUE(fill_history(cx_, 100));
  EXPECT_EQ(column(kHistSuppliers, "ilosc"), (std::vector<double>{5, 5}));
  EXPECT_EQ(text_field(kHistSuppliers, 1, "typ_zam"), "P");
  // The order's number, year and opis go before the line's own comment, two blanks apart.
  EXPECT_EQ(text::rtrim(text_field(kHistSuppliers, 1, "komentarz")), "123456/23/_01  pilne");
  EXPECT_EQ(text_field(kHistCustomers, 1, "typ_zam"), "E");
  EXPECT_EQ(text::rtrim(text_field(kHistCustomers, 1, "komentarz")), "1234/23/_01");
  EXPECT_EQ(text_field(kHistCustomers, 2, "typ_zam"), " ") << "no header in this warehouse";
  // The empty text is for an exact zero; 0.04 is not zero, so it shows as 0.0 after rounding.
  EXPECT_EQ(history_quantity(0.04), "           0.0");
  EXPECT_EQ(history_quantity(0), "");
  EXPECT_EQ(history_caption(cx_, 100), "Historia zamówień: [100]   magazyn nr: 1");

  // A line goes when its realised quantity equals the ordered one. Of the others, 4.5 of 5 and 0
  // of 0.04 are still open, and 3 of 2 stays because it differs too.
  keep_open_only(cx_);
  EXPECT_EQ(column(kHistSuppliers, "realizacja"), (std::vector<double>{4.5})) << "5 of 5 goes";
  EXPECT_EQ(column(kHistCustomers, "realizacja"), (std::vector<double>{3, 0}))
      << "realised beyond the order stays";
}

TEST_F(OrderHistoryTest, AnItemWithoutLinesShowsTwoEmptyLists) {
  // Finding no lines is not a failure: the call still succeeds and both lists can be read.
  ASSERT_TRUE(fill_history(cx_, 555));
  EXPECT_TRUE(column(kHistSuppliers, "ilosc").empty());
  EXPECT_TRUE(column(kHistCustomers, "ilosc").empty());
}

TEST_F(OrderHistoryTest, TheWindowShowsTheLinesGreyOrYellowAndNarrowsByItsButton) {
  header("ZMA_O", 2, 1234, "E");
  line("ZMP_O", 100, {5, 5, 2});
  line("ZMP_O", 100, {5, 4.5, 2, "reszta"});
  AnalZamWindow w(cx_, 100);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Historia zamówień: [100]   magazyn nr: 1"));
  // The same model is read again after the button is pressed, so the window has to narrow its list
  // in place and not swap the model.
  QAbstractItemModel* m = w.customers()->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->index(0, 0).data().toString(), "E");
  EXPECT_EQ(m->index(0, 2).data().toString().trimmed(), "5.0");
  // Grey marks the line realised in full, 5 of 5; yellow marks the open one, 4.5 of 5.
  EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
  EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
  EXPECT_EQ(w.suppliers()->model()->rowCount(), 0);
  QTest::keyClick(w.button("bt_niezreal"), Qt::Key_Space);
  EXPECT_EQ(w.windowTitle(),
            QString::fromUtf8("Historia zamówień: [100]  -  tylko niezrealizowane"));
  // isVisibleTo asks whether the button itself is hidden, which works even when the window is not
  // on the screen.
  EXPECT_FALSE(w.button("bt_niezreal")->isVisibleTo(&w));
  // ASSERT stops the test here, since reading row 0 of an empty list would only give a misleading
  // second failure.
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->index(0, 8).data().toString().trimmed(), "1234/23/_01  reszta");
  EXPECT_NE(cx_.registry().find("anal_zam"), nullptr);
}

}  // namespace
}  // namespace qel::orders::testing
