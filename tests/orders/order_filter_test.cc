/*
 * Checks the order filter directly, through OrderFilter and apply_filter, and then through
 * ZamFiltWindow worked by key presses. Apart from the test of the boxes' mutual rules, a test
 * first writes headers to ZMA_O, applies a filter, and then looks at the outcome, the rows in the
 * cursor ZMA_T and the flag pok_all. The fixture creates that cursor anew for each test, because
 * the filter's result is read from it. Headers are told apart by entry number, and a header's age
 * is counted back from 2024.03.05.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "orders/order_filter.h"
#include "orders/orders_fixture.h"
#include "orders/register_orders2.h"
#include "orders/zam_filt_window.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

using B = FilterBox;

// One order line as ordered, reserved and realised quantities: {3, 1, 0} is 3 ordered, 1 reserved
// and none realised.
struct L {
  double ilosc, rezerwacja, realizacja;
};

class OrderFilterTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
    // The cursor borrows its columns from ZMA_O, so ZMA_O must already be open here and the base
    // SetUp has to run first.
    ASSERT_TRUE(s().create_cursor("ZMA_T", s().area(s().area_of("ZMA_O"))->table->fields()));
    // Starting from false lets a test tell that the filter or the window raised the flag itself.
    trade::set_var(cx_, "pok_all", Value(false));
  }
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  // A header of `days` days ago (today is 2024.03.05) with its lines in
  // warehouse 1; its num_ewid is returned.
  double order(double ktr, const char* user, const char* dost, int days,
               const std::vector<L>& lines, int mg = 1) {
    // Numbers run 1, 2, 3 in order of creation within a test, so expected lists written in that
    // order are already ascending, as listed() returns them.
    const double ne = ++ne_;
    // Counting back 5 days gives 2024.02.29, and a negative `days` gives a future date: -1 is
    // 2024.03.06.
    const Date d = day(2024, 3, 5).plus_days(-days);
    // EXPECT is used because the ASSERT macros need a function returning void; a failed write is
    // reported, but the test runs on.
    EXPECT_TRUE(s().append_blank("ZMA_O"));
    EXPECT_TRUE(s().replace("ZMA_O", {{"magazyn", Value(mg)},
                                      {"num_ewid", Value(ne, 0)},
                                      {"kontrahent", Value(ktr, 0)},
                                      {"user", Value(user)},
                                      {"dost_spos", Value(dost)},
                                      {"data", Value(d)},
                                      {"godzina", Value("08:00")}}));
    // Lines repeat the header's num_ewid, data and godzina, which tie them to it. An empty list
    // leaves a header without lines.
    for (const L& l : lines) {
      EXPECT_TRUE(s().append_blank("ZMP_O"));
      EXPECT_TRUE(s().replace("ZMP_O", {{"indeks", Value(100)},
                                        {"ilosc", Value(l.ilosc, 3)},
                                        {"rezerwacja", Value(l.rezerwacja, 3)},
                                        {"realizacja", Value(l.realizacja, 3)},
                                        {"num_ewid", Value(ne, 0)},
                                        {"data", Value(d)},
                                        {"godzina", Value("08:00")}}));
    }
    return ne;
  }
  // The entry numbers listed, in ascending order (the scan follows the
  // window's order of ZMA_O).
  std::vector<double> listed() {
    std::vector<double> out;
    s().scan(*s().area(s().area_of("ZMA_T")), [&] {
      out.push_back(trade::num(s(), "ZMA_T", "num_ewid"));
      return true;
    });
    std::sort(out.begin(), out.end());
    return out;
  }
  double ne_ = 0;
};

// Each case starts from a fresh filter, where wybrany and wszystkie_zam are ticked, and changes
// one box. Some boxes are exclusive, so unticking wybrany ticks wszyscy; others pull in what they
// depend on, so pelne brings niezreal and gotowe with it.
TEST_F(OrderFilterTest, TickingABoxSetsTheOthersAsTheWindowHasIt) {
  struct Case {
    B box;
    bool ticked;
    std::vector<B> on;  // the ticked boxes afterwards, from the defaults
  } cases[] = {
      {B::wszyscy, true, {B::wszyscy, B::wszystkie_zam}},
      {B::wybrany, false, {B::wszyscy, B::wszystkie_zam}},
      {B::wszystkie_zam, false, {B::wybrany, B::zreal}},
      {B::zreal, true, {B::wybrany, B::zreal}},
      {B::niezreal, true, {B::wybrany, B::niezreal, B::wszystkie}},
      {B::wszystkie, true, {B::wybrany, B::niezreal, B::wszystkie}},
      {B::gotowe, true, {B::wybrany, B::niezreal, B::gotowe}},
      {B::pelne, true, {B::wybrany, B::niezreal, B::gotowe, B::pelne}},
      {B::moje, true, {B::wybrany, B::wszystkie_zam, B::moje}},
      {B::zadnych, true, {B::wybrany, B::wszystkie_zam, B::zadnych}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(filter_box_caption(c.box));
    OrderFilter f;
    f.set(c.box, c.ticked);
    // All boxes are compared, not just those in `on`, so a box left ticked by mistake fails the
    // case too.
    for (size_t i = 0; i < kFilterBoxes; ++i) {
      const auto b = static_cast<B>(i);
      EXPECT_EQ(f.on(b), std::find(c.on.begin(), c.on.end(), b) != c.on.end())
          << filter_box_caption(b);
    }
    EXPECT_EQ(f.picker_enabled(), f.on(B::wybrany));
  }
  // Unticking "tylko niezrealizowane" turns every state box off again.
  OrderFilter f;
  f.set(B::pelne, true);
  f.set(B::niezreal, false);
  EXPECT_TRUE(f.on(B::wszystkie_zam));
  EXPECT_FALSE(f.on(B::gotowe) || f.on(B::pelne) || f.on(B::wszystkie) || f.on(B::zreal));
}

// The fixture orders differ in one or two respects each, so a case shows which condition let a
// header through. apply_filter runs repeatedly on the same ZMA_T, so rows of the preceding case
// must be gone before the next list is compared.
TEST_F(OrderFilterTest, TheHeadersThatMatchAreCopiedWithoutTheirMemo) {
  // The first line is fully reserved, the second only 1 of 3, so this order counts as ready to
  // realise but not as fully ready.
  const double ready_one = order(10, "JANK", "EXW Wrocław", 5, {{2, 2, 0}, {3, 1, 0}});
  const double ready_all = order(10, "EWAK", "FCA", 10, {{2, 2, 0}});
  const double realised = order(10, "JANK", "EXW", 30, {{2, 0, 2}});
  // Having no lines at all, this header has nothing open and is expected among the realised ones.
  // Its warehouse 2 does not keep it off the list.
  const double other_mag = order(10, "JANK", "EXW", 3, {}, 2);
  order(10, "JANK", "EXW", -1, {{1, 1, 0}});  // dated tomorrow: never listed
  const double other_ktr = order(11, "JANK", "EXW", 5, {{1, 1, 0}});
  s().go_top("ZMA_O");
  s().replace("ZMA_O", {{"info", Value("długa uwaga")}});
  struct Case {
    const char* what;
    std::function<void(OrderFilter&)> set;
    std::vector<double> expected;
  } cases[] = {
      {"one customer, all orders",
       [](OrderFilter&) {},
       {ready_one, ready_all, realised, other_mag}},
      {"all customers",
       [](OrderFilter& f) { f.set(B::wszyscy, true); },
       {ready_one, ready_all, realised, other_mag, other_ktr}},
      {"realised only", [](OrderFilter& f) { f.set(B::zreal, true); }, {realised, other_mag}},
      {"open only", [](OrderFilter& f) { f.set(B::niezreal, true); }, {ready_one, ready_all}},
      {"ready to realise", [](OrderFilter& f) { f.set(B::gotowe, true); }, {ready_one, ready_all}},
      {"fully ready", [](OrderFilter& f) { f.set(B::pelne, true); }, {ready_all}},
      {"mine", [](OrderFilter& f) { f.set(B::moje, true); }, {ready_one, realised, other_mag}},
      {"EXW", [](OrderFilter& f) { f.dost = "EXW"; }, {ready_one, realised, other_mag}},
      {"5 to 10 days old",
       [](OrderFilter& f) {
         // Both limits are inclusive: the orders of exactly 5 and 10 days stay, those of 3 and 30
         // days drop out.
         f.starsze = 5;
         f.mlodsze = 10;
       },
       {ready_one, ready_all}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrderFilter f;
    // Set before the case's own change, so "all customers" also shows that wszyscy overrides a
    // chosen customer.
    f.kontrahent = 10;
    c.set(f);
    EXPECT_EQ(apply_filter(cx_, f), FilterOutcome::Listed);
    EXPECT_EQ(listed(), c.expected);
    EXPECT_FALSE(trade::var_flag(cx_, "pok_all"));
  }
  OrderFilter f;
  f.set(B::wszyscy, true);
  apply_filter(cx_, f);
  s().go_top("ZMA_T");
  EXPECT_EQ(trade::txt(s(), "ZMA_T", "info"), "") << "the memo stays behind";
}

// Three outcomes are kept apart: rows listed, nothing matching, and no filtering at all. With
// nothing found, the caller's filter is changed in place, so a window can show the reset boxes.
TEST_F(OrderFilterTest, NothingMatchingSaysSoAndResetsTheBoxes) {
  order(10, "JANK", "EXW", 5, {{2, 2, 0}});
  OrderFilter f;
  f.kontrahent = 99;
  f.set(B::niezreal, true);
  EXPECT_EQ(apply_filter(cx_, f), FilterOutcome::Nothing);
  EXPECT_EQ(dialogs_->shown().back().text,
            "Nie ma żadnych zamówień spełniających podane kryterium - podaj lepsze...");
  // Indexed by the numeric value of FilterBox; the ticks that niezreal had set are gone.
  const std::array<bool, kFilterBoxes> reset = {true,  false, true,  false, false,
                                                false, false, false, false, false};
  EXPECT_EQ(f.box, reset);
  OrderFilter none;
  // With zadnych ticked, nothing is filtered: the outcome is All and pok_all tells the caller to
  // show every order.
  none.set(B::zadnych, true);
  EXPECT_EQ(apply_filter(cx_, none), FilterOutcome::All);
  EXPECT_TRUE(trade::var_flag(cx_, "pok_all"));
}

// All 1500 headers match, so the count shows exactly where the listing stops: 1001 are copied and
// 499 left out.
TEST_F(OrderFilterTest, AtMost1001HeadersAreListed) {
  for (int i = 0; i < 1500; ++i) {
    ASSERT_TRUE(s().append_blank("ZMA_O"));
    ASSERT_TRUE(s().replace(
        "ZMA_O",
        {{"num_ewid", Value(i + 1)}, {"kontrahent", Value(10)}, {"data", Value(day(2024, 3, 1))}}));
  }
  OrderFilter f;
  f.kontrahent = 10;
  EXPECT_EQ(apply_filter(cx_, f), FilterOutcome::Listed);
  EXPECT_EQ(s().reccount("ZMA_T"), 1001u);
}

TEST_F(OrderFilterTest, TheWindowIsTypedAtTheKeyboard) {
  customer(10, "111");
  order(10, "JANK", "EXW", 5, {{2, 2, 0}});
  const double fca = order(10, "JANK", "FCA", 50, {{2, 2, 0}});
  {
    ZamFiltWindow w(cx_, 1, 10);
    EXPECT_EQ(w.box("pole_mag")->value(), "1");
    EXPECT_EQ(w.label("lbl_opis")->text().toStdString(), "Klient \n \nNIP: 111");
    EXPECT_TRUE(w.button("bt_ktr")->isEnabled());
    QTest::keyClick(w.check("ch_wszyscy"), Qt::Key_Space);
    EXPECT_FALSE(w.check("ch_wybrany")->isChecked());
    EXPECT_FALSE(w.button("bt_ktr")->isEnabled());
    QTest::keyClick(w.check("ch_pelne"), Qt::Key_Space);
    EXPECT_TRUE(w.check("ch_niezreal")->isChecked());
    EXPECT_TRUE(w.check("ch_gotowe")->isChecked());
    QTest::keyClick(w.check("ch_moje"), Qt::Key_Space);
    EXPECT_TRUE(w.check("ch_pelne")->isChecked()) << "left alone";
    QLineEdit* dost = w.child<QComboBox>("cb_dost")->lineEdit();
    // Selecting the old content first makes the typed text replace it instead of adding to it.
    dost->selectAll();
    QTest::keyClicks(dost, "fca");
    EXPECT_EQ(dost->text(), "FCA");
    ui::TextBox* starsze = w.box("pole_starsze");
    starsze->selectAll();
    // At least 40 days old: the FCA order of 50 days passes, the EXW order of 5 days fails on age
    // and on delivery alike.
    QTest::keyClicks(starsze, "40");
    QTest::keyClick(w.button("bt_filtr"), Qt::Key_Space);
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(listed(), std::vector<double>{fca});
  // Esc: every order is to be listed.
  ZamFiltWindow w(cx_, 1, 10);
  w.open_modal();
  // The accepted run above left a filtered list; leaving by Esc has to ask for the full one
  // through pok_all.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(trade::var_flag(cx_, "pok_all"));
  EXPECT_NE(cx_.registry().find("zam_filt"), nullptr);
}

}  // namespace
}  // namespace qel::orders::testing
