/*
 * Releases the reservations of customer order lines, first through release_reservations and then
 * through its window. Each line chosen by the form gets its rezerwacja in ZMP_O set to zero, and
 * the quantity goes back to stan_dp of the goods' stock card. The form starts from
 * release_defaults and combines a due date, an entry date and a customer, each with its own
 * switch. The window tests drive the same release with key presses and the fixture's clock.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "orders/orders_fixture.h"
#include "orders/register_orders2.h"
#include "orders/reservation_release.h"
#include "orders/zam_o_opc_window.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

// Today is 2024.03.05 in the fixture.
struct Line {
  // The tests fill this by position, so the order of the fields matters: {100, 11, 4, today, old}
  // is goods 100, customer 11, 4 reserved, due today, entered long ago. The last two fields
  // default to an open line, 0 of 5 realised.
  double indeks, kontrahent, rezerwacja;
  Date termin, data;
  double ilosc = 5, realizacja = 0;
};

class ReleaseTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
  }
  // Windows are closed before the base tears down, since they were built on its context.
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  // Returns the record number of the new line. It uses EXPECT because the fatal assertions can't
  // be used in a function that returns a value.
  uint32_t line(const Line& l) {
    EXPECT_TRUE(s().append_blank("ZMP_O"));
    EXPECT_TRUE(s().replace("ZMP_O", {{"indeks", Value(l.indeks, 0)},
                                      {"kontrahent", Value(l.kontrahent, 0)},
                                      {"rezerwacja", Value(l.rezerwacja, 3)},
                                      {"ilosc", Value(l.ilosc, 3)},
                                      {"realizacja", Value(l.realizacja, 3)},
                                      {"termin", Value(l.termin)},
                                      {"data", Value(l.data)}}));
    return s().recno("ZMP_O");
  }
  double held(uint32_t rec) { return field("ZMP_O", rec, "rezerwacja"); }
};

TEST_F(ReleaseTest, TheFormChoosesTheLinesThatGiveTheirReservationBack) {
  const Date today = day(2024, 3, 5), tomorrow = day(2024, 3, 6), old = day(2024, 1, 5);
  // The switched-on conditions must all hold, and both dates are upper limits that include the day
  // itself: lines entered on 2024.01.05 pass the limit 2024.01.05. Customer 0 is compared like any
  // other number and matches no line here; it does not mean all customers.
  struct Case {
    const char* what;
    bool by_due, by_date, by_customer;
    double customer;
    // due today entered today / due tomorrow entered long ago / due today
    // entered long ago, of customer 11 / realised, due yesterday
    std::vector<bool> released;
  } cases[] = {
      {"defaults: due today", true, false, false, 0, {true, false, true, true}},
      {"no date box", false, false, false, 0, {true, true, true, true}},
      {"both dates", true, true, false, 0, {false, false, true, true}},
      {"no dates, customer 11", false, false, true, 11, {false, false, true, false}},
      {"customer 0", true, false, true, 0, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lines of the previous case may still hold a reservation. Left in place, they would be
    // released now and spoil both the count and the stock.
    for (uint32_t r = 1; r <= s().reccount("ZMP_O"); ++r) {
      s().go(r, "ZMP_O");
      s().delete_record("ZMP_O");
    }
    stock(100, 20, 10);
    const std::vector<uint32_t> recs = {
        line({100, 10, 1, today, today}), line({100, 10, 2, tomorrow, old}),
        line({100, 11, 4, today, old}), line({100, 10, 8, today.plus_days(-1), old, 5, 5})};
    ReleaseForm f = release_defaults(cx_);
    EXPECT_EQ(f.due, today);
    EXPECT_EQ(f.entered, day(2024, 1, 5));
    f.by_due = c.by_due;
    f.by_date = c.by_date;
    f.by_customer = c.by_customer;
    f.kontrahent = c.customer;
    std::vector<int> seen;
    const int n = release_reservations(cx_, f, [&](int k) { seen.push_back(k); });
    double back = 0;
    // The reservations 1, 2, 4 and 8 give a different sum for every choice of lines, so the stock
    // alone shows which were released. The defaults give back 1 + 4 + 8 = 13 and stan_dp becomes
    // 23.
    const double before[] = {1, 2, 4, 8};
    for (size_t i = 0; i < recs.size(); ++i) {
      EXPECT_EQ(held(recs[i]), c.released[i] ? 0 : before[i]) << i;
      if (c.released[i]) back += before[i];
    }
    EXPECT_EQ(n, std::count(c.released.begin(), c.released.end(), true));
    EXPECT_EQ(static_cast<int>(seen.size()), n);
    EXPECT_DOUBLE_EQ(mg(100, "stan_dp"), 10 + back) << "given back what was released";
    // The card is removed so that the next case starts again from 10 available.
    s().go_top("MG");
    s().delete_record("MG");
  }
}

TEST_F(ReleaseTest, ALineWithoutAStockCardLosesItsReservationAlone) {
  stock(100, 20, 10);
  const uint32_t with = line({100, 10, 4, day(2024, 3, 1), day(2024, 3, 1)});
  const uint32_t without = line({555, 10, 3, day(2024, 3, 1), day(2024, 3, 1)});
  EXPECT_EQ(release_reservations(cx_, release_defaults(cx_)), 2);
  EXPECT_EQ(held(with), 0);
  EXPECT_EQ(held(without), 0);
  EXPECT_DOUBLE_EQ(mg(100, "stan_dp"), 14) << "4 on 10";
}

TEST_F(ReleaseTest, TheWindowIsTypedAndClosesAfterItsPause) {
  stock(100, 20, 10);
  // Both lines are due on 9 March, after today, so the default due date test would keep them.
  const uint32_t a = line({100, 10, 4, day(2024, 3, 9), day(2024, 3, 1)});
  const uint32_t b = line({100, 12, 3, day(2024, 3, 9), day(2024, 3, 1)});
  {
    auto* w = new ZamOOpcWindow(cx_);
    QPointer<ZamOOpcWindow> alive(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->open_modeless();
    EXPECT_EQ(w->label("lbl_mag")->text(), "Magazyn nr:  1");
    EXPECT_TRUE(w->check("ch_termin")->isChecked());
    EXPECT_FALSE(w->check("ch_data")->isChecked());
    QTest::keyClick(w->check("ch_termin"), Qt::Key_Space);  // due later: no due date test
    QTest::keyClick(w->check("ch_ktr"), Qt::Key_Space);
    ui::TextBox* ktr = w->box("pole_ktr");
    // Selecting the old content first makes the typed 12 replace it.
    ktr->selectAll();
    QTest::keyClicks(ktr, "12");
    QTest::keyClick(w->button("bt_wykonaj"), Qt::Key_Space);
    EXPECT_EQ(held(a), 4);
    EXPECT_EQ(held(b), 0);
    ASSERT_TRUE(alive);
    EXPECT_EQ(w->label("lbl_mag")->text(), "Magazyn nr:  1   (1)");
    clock_->advance(3000);
    // Closing only posts the deletion of the window. No event loop runs in the test, so the posted
    // event has to be delivered by hand before the pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << "closed after its pause";
  }
  // Nothing to release: the message, and the window closes at once.
  auto* w = new ZamOOpcWindow(cx_);
  QPointer<ZamOOpcWindow> alive(w);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->open_modeless();
  // Line a still holds 4, but a new window tests the due date again and 9 March is too late; line
  // b has nothing left.
  EXPECT_EQ(w->wykonaj(), 0);
  EXPECT_EQ(dialogs_->shown().back().text, "Nie było nic do usunięcia...");
  EXPECT_EQ(dialogs_->shown().back().title, "Przykro mi...");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace qel::orders::testing
