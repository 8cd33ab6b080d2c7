#include "deliveries/delivery_confirmation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/dost_ptw_window.h"
#include "deliveries/pz_archive.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"

namespace qel::deliveries::testing {
namespace {

using trade::num;
using trade::val;

class ConfirmationTest : public DeliveriesTest {
 protected:
  uint32_t receipt(const std::vector<std::pair<double, double>>& lines, double ne = 5) {
    const uint32_t r = entry(ne, "PZ", 4, "00005/24");
    double ind = 600;
    for (const auto& [il, cena] : lines) line(r, cena == 0 ? 0 : ++ind, il, cena);
    s().go(r, "REJ");
    return r;
  }
  DeliveryConfirmation open(uint32_t r) {
    s().go(r, "REJ");
    return DeliveryConfirmation(cx_, num(s(), "REJ", "num_ewid"), val(s(), "REJ", "data").date(),
                                val(s(), "REJ", "time_rej").datetime());
  }
};

TEST_F(ConfirmationTest, ShortagesAndSurplusesAtTheTwoDecimalPrice) {
  const struct {
    double il, cena, potw;
    double braki, nadwyzki;
  } cases[] = {
      {10, 2.50, 8, 5.00, 0.00},    {10, 2.50, 12, 0.00, 5.00}, {-2, 3.00, 0, 0.00, 6.00},
      {10, 1.2345, 0, 12.30, 0.00}, {10, 2.50, 10, 0.00, 0.00},
  };
  double ne = 10;
  for (const auto& c : cases) {
    DeliveryConfirmation d = open(receipt({{c.il, c.cena}}, ++ne));
    ASSERT_EQ(d.rows(), 1);
    d.set_confirmed(1, c.potw);
    d.totals();
    EXPECT_DOUBLE_EQ(d.braki(), c.braki) << c.il << " " << c.potw;
    EXPECT_DOUBLE_EQ(d.nadwyzki(), c.nadwyzki) << c.il << " " << c.potw;
  }
}

TEST_F(ConfirmationTest, ApprovalWritesEveryListedLineAndStampsTheReceipt) {
  const uint32_t r = receipt({{10, 2.50}, {1, 0}, {-2, 3.00}});
  PzArchive archive(cx_);
  archive.build(60);
  DeliveryConfirmation d = open(r);
  ASSERT_EQ(d.rows(), 2);  // the line of index 0 is not listed
  EXPECT_DOUBLE_EQ(d.braki(), 25.00);
  EXPECT_DOUBLE_EQ(d.nadwyzki(), 6.00);
  d.zgodna();
  EXPECT_DOUBLE_EQ(d.braki(), 0);
  EXPECT_DOUBLE_EQ(d.nadwyzki(), 0);
  d.set_confirmed(1, 8);  // typed, not moved from: the question still shows it

  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(d.zatwierdz(), ConfirmResult::not_confirmed);
  EXPECT_EQ(dialogs_->last().text,
            "Braki na kwotę: 5.00 zł\nNadwyżki na kwotę: 0.00 zł\n\nRejestrować dokument?");
  EXPECT_TRUE(val(s(), "REJ", "data_pot").datetime().empty());

  dialogs_->answer(ui::Answer::Yes);
  ASSERT_EQ(d.zatwierdz(), ConfirmResult::confirmed);
  std::vector<double> zw;
  for (uint32_t rec = 1; rec <= s().reccount("OBR"); ++rec) {
    s().go(rec, "OBR");
    zw.push_back(num(s(), "OBR", "ilosc_zw"));
  }
  EXPECT_EQ(zw, (std::vector<double>{8, 0, -2}));
  s().go(r, "REJ");
  const DateTime stamp = val(s(), "REJ", "data_pot").datetime();
  EXPECT_EQ(stamp, cx_.clock().now());
  EXPECT_EQ(val(s(), "R_T", "data_pot").datetime(), stamp);
  archive.refresh();
  EXPECT_FALSE(archive.panel().potwierdz);
  EXPECT_TRUE(archive.panel().rezerwacje);

  // Confirmed meanwhile elsewhere: not confirmed again.
  DeliveryConfirmation again = open(r);
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_EQ(again.zatwierdz(), ConfirmResult::confirmed_before);
  cx_.vars->set("has_status", Value("S"));
  EXPECT_EQ(again.zatwierdz(), ConfirmResult::no_right);
}

TEST_F(ConfirmationTest, TheConfirmedQuantityIsTypedInTheGrid) {
  const uint32_t r = receipt({{10, 2.50}});
  ui::set_windowless(false);
  s().go(r, "REJ");
  auto* w = new DostPtwWindow(cx_, 5, val(s(), "REJ", "data").date(),
                              val(s(), "REJ", "time_rej").datetime());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  QApplication::processEvents();
  QTableWidget* g = w->grid();
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ((g->item(0, c)->flags() & Qt::ItemIsEditable) != 0, c == 4) << c;
  g->setFocus();
  g->setCurrentCell(0, 4);
  QTest::sendKeyEvent(QTest::Click, g, Qt::Key_unknown, "1", Qt::NoModifier);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, g);
  QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, "2", Qt::NoModifier);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor's value is committed from the event loop
  EXPECT_DOUBLE_EQ(w->model().confirmed(1), 12);
  QPointer<DostPtwWindow> alive(w);
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(w->findChild<QPushButton*>("bt_rej"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text,
            "Braki na kwotę: 0.00 zł\nNadwyżki na kwotę: 5.00 zł\n\nRejestrować dokument?");
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  s().go_top("OBR");
  EXPECT_DOUBLE_EQ(num(s(), "OBR", "ilosc_zw"), 12);
  ui::set_windowless(true);
}

}  // namespace
}  // namespace qel::deliveries::testing
