/*
 * Checks the view of a settled delivery at three levels: the model alone, its Qt window, and the
 * archive's button that opens it. The data comes either from a real registration (settled) or from
 * register entries linked by hand (zw_over), and view then makes ROB and builds the model on the
 * ZW. The tests share the fixture's session, so the current record of REJ matters: it has to stand
 * on the ZW before its key is read.
 */
#include "deliveries/settled_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "archive/arch_dok.h"
#include "deliveries/deliveries_fixture.h"
#include "deliveries/dnf_pok_window.h"
#include "deliveries/identity.h"
#include "deliveries/register_deliveries.h"
#include "deliveries/zw_registration.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"
#include "trade/documents/settlement_rows.h"

namespace qel::deliveries::testing {
namespace {

using trade::num;
using trade::txt;
using trade::val;

size_t slot(int rate) {
  return static_cast<size_t>(slot_of(rate));
}

class SettledViewTest : public DeliveriesTest {
 protected:
  // The PZ settled at `price` a unit through the registration; the ZW's record.
  uint32_t settled(double price, const std::string& wal = "PLN") {
    // Ten pieces at 10.00 and 22% VAT, so the stored net of 100 and VAT of 22 agree with the line
    // and any correction comes from the new price alone.
    const uint32_t r = pz(3, {{601, 10, 22, 10.00, 10.00}},
                          {{"wart_r_22", Value(100.0, 3)}, {"vat_22", Value(22.0, 3)}}, wal);
    Settlement st = settle(r);
    st.set_new_price(0, price);
    st.invoice().pole_dok = "FV 55";
    dialogs_->answer(ui::Answer::Yes);
    EXPECT_EQ(register_zw(cx_, st), ZwResult::registered);
    // The registration appends the ZW to the register, so the last record is the ZW.
    return s().reccount("REJ");
  }
  SettledView view(uint32_t zw) {
    trade::make_rob_settlement(cx_);
    s().go(zw, "REJ");
    return SettledView(cx_, zw, num(s(), "REJ", "num_ewid"), val(s(), "REJ", "data").date(),
                       val(s(), "REJ", "time_rej").datetime());
  }
  // A ZW entry by hand, linked to a PZ with the stored nets given.
  uint32_t zw_over(double ne, const trade::Fields& pz_nets) {
    const uint32_t p = entry(ne, "PZ", 4, "PZ", pz_nets);
    s().go(p, "REJ");
    // The link to the PZ is its number, date and registration time together, read while REJ still
    // stands on the PZ.
    const trade::Fields link = {{"dost_nf", Value("T")},
                                {"dost_nf_ne", Value(ne, 0)},
                                {"dost_nf_dt", val(s(), "REJ", "data")},
                                {"dost_nf_tm", val(s(), "REJ", "time_rej")}};
    // The ZW's number is 100 above the PZ's, so the numbers used by one test do not meet.
    return entry(ne + 100, "ZW", 5, "ZW", link);
  }
};

// The PZ stores 100 net and 22 VAT. At 10.50 the ZW adds 5 net and 1.10 VAT, so the final block is
// 105 and 23.10.
TEST_F(SettledViewTest, TheFinalBlockIsTheSumOfThePzAndTheZw) {
  const uint32_t zw = settled(10.50);
  SettledView v = view(zw);
  EXPECT_EQ(v.title(), "Rozliczenie dostawy niefakturowanej - ZW: 1/24/ z dnia: 2024.03.05");
  EXPECT_EQ(v.pz_ne(), 3);
  EXPECT_DOUBLE_EQ(v.delivery().net[slot(22)], 100);
  EXPECT_DOUBLE_EQ(v.correction().net[slot(22)], 5);
  EXPECT_DOUBLE_EQ(v.final_block().net[slot(22)], 105);
  EXPECT_DOUBLE_EQ(v.final_block().vat[slot(22)], 23.10);
  EXPECT_DOUBLE_EQ(v.correction().gross(), 6.10);
  EXPECT_TRUE(v.zw_print_enabled());
  EXPECT_FALSE(v.internal_print_enabled());
  EXPECT_EQ(v.head().dokument, "FV 55");
  EXPECT_EQ(v.internal_number(), "");
  ASSERT_EQ(v.rows(), 1);
  s().go_top("ROB");
  // The row carries the old quantity as negative and the new one as positive: -10 x 10 + 10 x
  // 10.50 = 5, the net of the correction.
  EXPECT_DOUBLE_EQ(num(s(), "ROB", "ilosc"), -10);
  EXPECT_DOUBLE_EQ(num(s(), "ROB", "n_ilosc"), 10);
  EXPECT_DOUBLE_EQ(num(s(), "ROB", "cenaz_old"), 10);
  EXPECT_DOUBLE_EQ(num(s(), "ROB", "cenaz"), 10.50);
  EXPECT_EQ(txt(s(), "ROB", "typ"), "T");
  EXPECT_EQ(s().recno("REJ"), zw);  // the register stands on the ZW again
}

// Unchanged prices still register a ZW, but its gross is 0, which turns its print off and leaves
// the final nets equal to the delivery's.
TEST_F(SettledViewTest, AnInvoiceEqualToTheDeliveryHasNothingToPrintAsZw) {
  SettledView v = view(settled(10.00));
  EXPECT_DOUBLE_EQ(v.correction().gross(), 0);
  EXPECT_FALSE(v.zw_print_enabled());
  EXPECT_EQ(v.final_block().net, v.delivery().net);
}

// In the first three cases the PZ's own nets win over the basic rate: a net at 22 gives 22 and 7
// although the basic rate is 23. Nets at 0 or zw name no pair, and the one expected is 22 and 7
// for a basic rate of 19, 23 and 8 for 23.
TEST_F(SettledViewTest, ThePzsNetsChooseTheMainRate) {
  const struct {
    trade::Fields nets;
    int basic, main, partner;
  } cases[] = {
      {{{"wart_r_22", Value(10.0, 3)}, {"wart_r_23", Value(10.0, 3)}}, 23, 22, 7},
      {{{"wart_r_8", Value(10.0, 3)}}, 22, 23, 8},
      {{{"wart_r_9", Value(10.0, 3)}}, 23, 24, 9},
      {{{"wart_r_0", Value(10.0, 3)}}, 19, 22, 7},
      {{{"wart_r_zw", Value(10.0, 3)}}, 23, 23, 8},
  };
  double ne = 40;
  for (const auto& c : cases) {
    // The basic rate is set before the view is built, as the pair is checked without any later
    // refresh.
    cx_.vars->set("glob_vat_a", Value(c.basic));
    SettledView v = view(zw_over(++ne, c.nets));
    EXPECT_EQ(v.shown_main(), c.main) << ne;
    EXPECT_EQ(v.shown_partner(), c.partner) << ne;
    EXPECT_EQ(v.head().dokument, "błąd wyszukiwania") << ne;  // no head written by hand
  }
}

// The flag's box starts disabled. A right click unlocks it only when has_status holds D, and a
// left click then writes the flag to the ZW's head at once, without closing the window.
TEST_F(SettledViewTest, TheEuFlagIsWrittenOnTheZwsHeadByAUserWithD) {
  const uint32_t zw = settled(10.50);
  s().go(zw, "REJ");
  // The key is read before ROB is made and is used twice, to open the window and later to find the
  // ZW's head.
  const double ne = num(s(), "REJ", "num_ewid");
  const Date dt = val(s(), "REJ", "data").date();
  const DateTime tm = val(s(), "REJ", "time_rej").datetime();
  ui::set_windowless(false);
  trade::make_rob_settlement(cx_);
  auto* w = new DnfPokWindow(cx_, zw, ne, dt, tm);
  // The window deletes itself on closing, so the test never deletes it and follows it through a
  // QPointer.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  auto* box = w->findChild<QCheckBox*>("ch_wal");
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(w->findChild<QLabel*>("lb_ka")->text(), "22%");
  EXPECT_EQ(w->findChild<QLineEdit*>("kbr")->text(), "6.10");
  EXPECT_EQ(w->grid()->item(0, 1)->text(), "-10.00");
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_wew")->isEnabled());

  QTest::mouseClick(box, Qt::RightButton);  // has_status "SZ": no D
  EXPECT_FALSE(box->isEnabled());
  cx_.vars->set("has_status", Value("D"));
  QTest::mouseClick(box, Qt::RightButton);
  ASSERT_TRUE(box->isEnabled());
  EXPECT_TRUE(box->font().bold());
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_TRUE(seek_head(s(), 1, ne, dt, tm));
  EXPECT_EQ(txt(s(), "DOST", "stat_ue"), "U");
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_wew")->isEnabled());
  // The PZ's head keeps its own flag.
  ASSERT_TRUE(seek_head(s(), 1, 3, ymd(2024, 3, 4), w->model().pz_tm()));
  // A blank field may come back as spaces, so it is trimmed before the comparison.
  EXPECT_EQ(text::rtrim(txt(s(), "DOST", "stat_ue")), "");
  QPointer<DnfPokWindow> alive(w);
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  // Deletion can still be pending after one round of events, so a hidden window counts as closed
  // too.
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  // The windowless setting outlives the test, and the archive test below relies on it.
  ui::set_windowless(true);
}

}  // namespace
}  // namespace qel::deliveries::testing

namespace qel::deliveries::testing {
namespace {

TEST_F(SettledViewTest, TheArchiveShowsAZwInTheSettledView) {
  // The registration comes before the archive is used, so that its button finds the settled view
  // and does not answer that the function is not available yet.
  register_deliveries(cx_.registry());
  const uint32_t zw = settled(10.50);
  archive::Archive a(cx_, 0);
  show(a, zw);
  a.pokaz();  // windowless: opened over ROB and closed as Esc would
  for (const std::string& t : shown_texts())
    EXPECT_EQ(t.find("nie jest jeszcze dostępna"), std::string::npos) << t;
  EXPECT_FALSE(trade::is_open(s(), "ROB"));
  EXPECT_EQ(s().recno("REJ"), zw);
}

}  // namespace
}  // namespace qel::deliveries::testing
