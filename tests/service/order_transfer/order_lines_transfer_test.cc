// A buyer's customer-order lines moved onto a service order: what is listed,
// what the order line and the new reservation line hold, and the available
// stock.
#include "service/order_transfer/order_lines_transfer.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "../service_fixture.h"
#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "service/order_transfer/ser_zam_window.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::service::testing {
namespace {

using trade::num;
using trade::txt;

// Moves open customer-order lines onto service order 900 and checks both ends of the move along
// with the available stock. The path is the same throughout: order_line writes a ZMP_O row,
// build_zam_list collects the buyer's open rows into kZamList, a row is marked, and move_marked
// asks for confirmation before it writes REZ. moved() finds the new reservation lines, and zmp()
// reads the order line afterwards. The helpers share the session's record pointers, so a read
// without a record number depends on the helper called before it.
class OrderTransferTest : public ServiceTest {
 protected:
  void TearDown() override {
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  // A customer-order line of customer `ktr`; its record number.
  uint32_t order_line(double ktr, double ind, double ilosc, double rez, double real,
                      const trade::Fields& more = {}) {
    trade::Fields f = {{"kontrahent", Value(ktr, 0)},
                       {"indeks", Value(ind, 0)},
                       {"status", Value(" ")},
                       {"ilosc", Value(ilosc, 3)},
                       {"rezerwacja", Value(rez, 3)},
                       {"realizacja", Value(real, 3)},
                       {"num_ewid", Value(11)},
                       {"godzina", Value("10:15")},
                       {"data", Value(*Date::from_ymd(2026, 12, 1))}};
    // The extra fields come after the defaults, so a field named twice, such as the date, relies
    // on the later value winning.
    f.insert(f.end(), more.begin(), more.end());
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(s().append_blank("ZMP_O"));
    EXPECT_TRUE(s().replace("ZMP_O", f));
    return s().recno("ZMP_O");
  }
  // Leaves ZMP_O on the given record. Later reads of its status depend on that position.
  double zmp(uint32_t rec, const char* field) {
    EXPECT_TRUE(s().go(rec, "ZMP_O"));
    return num(s(), "ZMP_O", field);
  }
  // The reservation lines of order 900.
  std::vector<uint32_t> moved() {
    std::vector<uint32_t> out;
    s().scan(*s().area("REZ"), [&] {
      if (num(s(), "REZ", "zlecenie") == 900) out.push_back(s().recno("REZ"));
      return true;
    });
    return out;
  }
  // Buyer 55 and service order 900. The 42 ends up in the pozycja field of the new line.
  const TransferTarget target{55, 900, 42};
};

TEST_F(OrderTransferTest, MovedQuantitiesReservationsAndAvailableStock) {
  // The quantity moved is ilosc - real, and the reservation goes along up to that quantity. In the
  // fourth case 4 - 2 = 2 are moved with 2 of the 3 reserved, and the third goes back to stock, 10
  // to 11. With wskaznik 3 the unreserved part, 6 - 2 = 4, is written as ordered, but with 2 it is
  // not. A negative reservation is not carried over: the new line gets 0 and the order line keeps
  // its -1.
  struct Case {
    double ilosc, rez, real, wskaznik;
    double rez_ilosc, rez_rez, zamowiono;  // the new reservation line
    double line_rez, line_real;            // the order line after
    const char* status;
    double stan_dp;  // of 10 before
  } cases[] = {
      {5, 3, 1, 0, 4, 3, 0, 0, 5, "R", 10},
      {6, 2, 0, 3, 6, 2, 4, 0, 6, "R", 10},
      {6, 2, 0, 2, 6, 2, 0, 0, 6, "R", 10},
      // the reservation's rest of a line closed by the move goes back to stock
      {4, 3, 2, 0, 2, 2, 0, 0, 4, "R", 11},
      {5, -1, 0, 0, 5, 0, 0, -1, 5, "R", 10},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // Each case has its own goods index, so the stock figures of one case cannot affect the next.
    const double ind = 100 + n++;
    goods(ind, {{"kod_prod", Value("KOD-" + std::to_string(n))}});
    card(ind, {{"stan", Value(20.0, 3)}, {"stan_dp", Value(10.0, 3)}});
    const uint32_t rec =
        order_line(55, ind, c.ilosc, c.rez, c.real,
                   {{"wskaznik", Value(c.wskaznik, 0)}, {"komentarz", Value("pilne")}});
    // Exactly one row may be listed, because toggle_zam_row below marks the current row without
    // naming it.
    ASSERT_EQ(build_zam_list(cx_, target), 1);
    toggle_zam_row(cx_);
    // The answer is set before the call, as move_marked puts its question while it runs.
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_EQ(move_marked(cx_, target), MoveOutcome::Moved);
    const std::vector<uint32_t> lines = moved();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(rez(lines[0], "ilosc"), c.rez_ilosc);
    EXPECT_EQ(rez(lines[0], "rezerwacja"), c.rez_rez);
    EXPECT_EQ(rez(lines[0], "zamowiono"), c.zamowiono);
    EXPECT_EQ(rez(lines[0], "pozycja"), 42);
    EXPECT_EQ(rez(lines[0], "magazyn"), 1);
    EXPECT_EQ(text::rtrim(txt(s(), "REZ", "uwagi")), "pilne");
    EXPECT_EQ(zmp(rec, "rezerwacja"), c.line_rez);
    EXPECT_EQ(zmp(rec, "realizacja"), c.line_real);
    // Reads the record that zmp() has just gone to.
    EXPECT_EQ(txt(s(), "ZMP_O", "status"), c.status);
    EXPECT_EQ(mg(ind, "stan_dp"), c.stan_dp);
    // Both rows are removed before the next case, since moved() would otherwise return this line
    // as well and its size would no longer be 1.
    s().go(lines[0], "REZ");
    s().delete_record("REZ");
    s().go(rec, "ZMP_O");
    s().delete_record("ZMP_O");
  }
}

TEST_F(OrderTransferTest, TheListHoldsTheBuyersOpenLinesByGoodsThenDate) {
  goods(30, {{"kod_prod", Value("ABCDEFGHIJKLMNO")}, {"nazwa", Value("Klocki")}});
  goods(20, {{"kod_prod", Value("B")}});
  // The later date is written first, and goods 30 before goods 20, so the expected order cannot
  // come from the record order.
  order_line(55, 30, 2, 0, 0, {{"data", Value(*Date::from_ymd(2026, 12, 5))}});
  order_line(55, 30, 1, 0, 0,
             {{"data", Value(*Date::from_ymd(2026, 11, 5))}, {"num_ewid", Value(12)}});
  order_line(55, 20, 3, 0, 0);
  order_line(55, 20, 3, 0, 3);  // realised
  order_line(56, 20, 3, 0, 0);  // another customer
  order_line(55, 40, 3, 0, 0);  // no goods card
  order_line(55, 20, 3, 0, 0, {{"status", Value("R")}});
  // This header shares num_ewid 12, the hour and the date with just one of the lines, which
  // therefore shows order 321. The other rows have no matching header and show 0.
  ASSERT_TRUE(s().append_blank("ZMA_O"));
  ASSERT_TRUE(s().replace("ZMA_O", {{"magazyn", Value(1)},
                                    {"zamowienie", Value(321)},
                                    {"num_ewid", Value(12)},
                                    {"godzina", Value("10:15")},
                                    {"data", Value(*Date::from_ymd(2026, 11, 5))}}));
  ASSERT_EQ(build_zam_list(cx_, target), 3);
  // The code is cut to 12 characters in the list, so ABCDEFGHIJKLMNO appears as ABCDEFGHIJKL.
  struct Row {
    double indeks;
    const char* kod;
    double zamow;
  } want[] = {{20, "B", 0}, {30, "ABCDEFGHIJKL", 321}, {30, "ABCDEFGHIJKL", 0}};
  s().go_top(kZamList);
  for (const Row& r : want) {
    EXPECT_EQ(num(s(), kZamList, "indeks"), r.indeks);
    EXPECT_EQ(text::rtrim(txt(s(), kZamList, "kod_prod")), r.kod);
    EXPECT_EQ(num(s(), kZamList, "zamow"), r.zamow);
    s().skip(1, kZamList);
  }
  // rfind from position 0 compared with 0 tests the beginning of the caption and leaves the rest
  // open.
  EXPECT_EQ(zam_caption(cx_, 55).rfind("Zamówienia ulokowane przez klienta [55]  -  ", 0), 0u);
}

TEST_F(OrderTransferTest, TheWindowMarksByKeysAndMovesOnlyWhenConfirmed) {
  goods(20, {{"kod_prod", Value("B")}});
  card(20, {{"stan", Value(5.0, 3)}, {"stan_dp", Value(5.0, 3)}});
  // Two lines of the same goods, so the test can tell that just the marked one is moved.
  const uint32_t a = order_line(55, 20, 3, 1, 0);
  const uint32_t b = order_line(55, 20, 2, 0, 0);
  SerZamWindow w(cx_, target);
  w.show();
  auto* move = w.findChild<QPushButton*>("bt_przenies");
  ASSERT_NE(move, nullptr);
  EXPECT_FALSE(move->isEnabled());
  ASSERT_TRUE(testkit::focus(w.grid()));
  // The key is sent together with its text, so a handler that looks at either the key code or the
  // character is served.
  QTest::sendKeyEvent(QTest::Click, w.grid(), Qt::Key_Plus, QString("+"), Qt::NoModifier);
  EXPECT_TRUE(move->isEnabled());
  QTest::sendKeyEvent(QTest::Click, w.grid(), Qt::Key_Minus, QString("-"), Qt::NoModifier);
  EXPECT_FALSE(move->isEnabled());
  QTest::keyClick(w.grid(), Qt::Key_Return);  // marks the first row
  EXPECT_TRUE(move->isEnabled());
  // After No the window stays open with the row still marked, which is why the second click needs
  // no new marking.
  dialogs_->answer(ui::Answer::No);
  QTest::mouseClick(move, Qt::LeftButton);
  EXPECT_TRUE(moved().empty());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(any_zam_marked(cx_));
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(move, Qt::LeftButton);
  EXPECT_EQ(moved().size(), 1u);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(txt(s(), "ZMP_O", "status").size(), 1u);
  EXPECT_EQ(zmp(a, "realizacja"), 3);
  EXPECT_EQ(zmp(b, "realizacja"), 0);
  // The one reserved unit was already taken off the available stock, and the two unreserved ones
  // take nothing, so 5 stays 5.
  EXPECT_EQ(mg(20, "stan_dp"), 5);
}

}  // namespace
}  // namespace qel::service::testing
