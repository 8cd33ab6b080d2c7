// The document view's window offscreen: its caption, rows, reverse-charge
// display and closing; and the road from the archive's "Pokaż treść".
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "archive/arch_dok.h"
#include "archive/pok_dok_window.h"
#include "archive/register_archive.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"

namespace qel::archive::testing {
namespace {

// Shows PokDokWindow for a registered invoice and works it through its named buttons and boxes,
// then reads the grid, the labels and the stock. Each test that shows it first makes the ROB
// tables and puts REJ on the entry. Those tests also switch the windowless mode off and must
// switch it on again at the end, since the setting outlives the test. The archive's own path is
// run with that mode left on, where the view closes by itself.
class PokDokWindowTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    register_archive(cx_.registry());
  }
  uint32_t reverse_charge_invoice() {
    customer_card(12, "Firma Dwanaście");
    const uint32_t r = entry(7, "FV", 4, "00007/24", {{"kontrahent", Value(12)}});
    header("FAKT", r, {{"format", Value("O")}});
    // Quantity 2, cost 4, price 10, hence the net of 20.00 expected later.
    line(r, 5, 2, 4, 10);
    // The line just added is the last record of OBR, so the pointer goes there before its VAT rate
    // and mark are filled in.
    s().go(s().reccount("OBR"), "OBR");
    s().replace("OBR", {{"vat", Value(23)}, {"subkonto", Value(1)}});
    return r;
  }
};

TEST_F(PokDokWindowTest, TheWindowShowsTheRowsAndTheReverseCharge) {
  const uint32_t r = reverse_charge_invoice();
  ui::set_windowless(false);
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  // The time is read from REJ while the arguments are built, so REJ must already stand on the
  // entry. The window is created with new because it deletes itself on closing.
  auto* w = new PokDokWindow(cx_, {r, 7, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("(FV) 00007/24 2024.03.04  "));
  auto* g = w->findChild<ui::GridView*>("Grid1");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->grid_model().columnCount(), 12);
  // Reads the first row as displayed; the row number is fixed at 0.
  auto cell = [&](int c) {
    return g->grid_model().data(g->grid_model().index(0, c), Qt::DisplayRole).toString();
  };
  EXPECT_EQ(cell(0), "X");
  // The stored rate is 23, but the reverse charge shows "np", swaps the VAT label for lab_rc and
  // leaves the gross at the net 20.00.
  EXPECT_EQ(cell(6), "np");
  EXPECT_EQ(cell(5).trimmed(), "20.00");
  EXPECT_TRUE(w->findChild<QLabel*>("lab_rc")->isVisibleTo(w));
  EXPECT_FALSE(w->findChild<QLabel*>("lab_vat")->isVisibleTo(w));
  EXPECT_EQ(w->findChild<QLabel*>("lab_brutto")->text(), "20.00");
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_st")->isEnabled());
  // Nothing has been changed yet, so there is nothing to register; the return test reaches this
  // button after bt_st.
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_rej")->isEnabled());
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_opc")->isVisibleTo(w));
  // The totals' copies are the window's own, not boxes the clerk lands in.
  for (const char* n : {"p_n", "p_v", "p_b"})
    EXPECT_FALSE(w->findChild<QLineEdit*>(n)->isVisibleTo(w)) << n;
  // The pointer turns null when the window is deleted. Deletion on closing is put off to the event
  // loop, so a window that is closed but not yet deleted is accepted too.
  QPointer<PokDokWindow> alive(w);
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  ui::set_windowless(true);
}

TEST_F(PokDokWindowTest, TheArchiveShowsTheDocumentAndClosesItsRowsAfter) {
  const uint32_t r = reverse_charge_invoice();
  Archive a(cx_, 0);
  a.open();
  s().go(r, "REJ");
  // The detail follows the record REJ stands on, so it is refreshed after the move; a header
  // record other than 0 means the invoice's FAKT record was found.
  a.refresh_detail();
  const double fakt = a.header_recno();
  EXPECT_NE(fakt, 0);
  a.pokaz();
  // Windowless: the view opened, filled ROB, closed as Esc would; ROB is gone.
  EXPECT_FALSE(trade::is_open(s(), "ROB"));
  // Showing the document must leave the archive on the entry it came from.
  EXPECT_EQ(s().recno("REJ"), r);
  for (const std::string& t : shown_texts())
    EXPECT_THAT(t, ::testing::Not(::testing::HasSubstr("nie jest jeszcze dostępna")));
}

TEST_F(PokDokWindowTest, AReturnTypedAtTheKeyboardIsRegistered) {
  cx_.vars->set("has_status", Value("DS"));
  cx_.vars->set("has_user", Value("ANNA"));
  goods(5, {{"nazwa", Value("Śruba")}});
  // Ten pieces in stock before the return, which the last stock check counts from.
  card(5, {{"stan", Value(10.0, 3)}, {"stan_dp", Value(10.0, 3)}, {"cenaz", Value(4.0, 4)}});
  const uint32_t r = entry(7, "FV", 4, "00007/24", {{"kontrahent", Value(12)}});
  header("FAKT", r);
  line(r, 5, 5, 4, 10);
  s().go(s().reccount("OBR"), "OBR");
  s().replace("OBR", {{"vat", Value(23)}, {"subkonto", Value(1)}});
  ui::set_windowless(false);
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  auto* w = new PokDokWindow(cx_, {r, 7, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  // Starting a return closes the two other kinds of correction, so they cannot be mixed in one
  // document.
  w->findChild<QPushButton*>("bt_st")->click();
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_kr")->isEnabled());
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_dr")->isEnabled());
  auto* g = w->findChild<ui::GridView*>("Grid1");
  // One column fewer than in plain viewing.
  ASSERT_EQ(g->grid_model().columnCount(), 11);
  g->go_to_row(0);
  auto* il2 = w->findChild<QLineEdit*>("pole_il2");
  il2->selectAll();
  // The quantity typed is what the customer keeps, not what comes back: 3 of 5 means 2 returned,
  // and 2 × 10.00 gives the -20.00 in the row.
  QTest::keyClicks(il2, "3");
  w->findChild<QPushButton*>("bt_pop")->click();
  EXPECT_EQ(
      g->grid_model().data(g->grid_model().index(0, 10), Qt::DisplayRole).toString().trimmed(),
      "-20.00");
  // Without a reason nothing is written; the reason is typed with its Polish letters.
  w->findChild<QPushButton*>("bt_rej")->click();
  EXPECT_EQ(dialogs_->last().text, "Wskaż przyczynę korekty...");
  auto* pds = w->findChild<QLineEdit*>("pole_pds");
  pds->setFocus();
  for (QChar ch : QString::fromUtf8("zwrot łożysk"))
    QTest::sendKeyEvent(QTest::Click, pds, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  EXPECT_EQ(pds->text(), QString::fromUtf8("zwrot łożysk"));
  w->findChild<QPushButton*>("bt_rej")->click();
  // The 2 returned pieces are added to the 10 in stock.
  EXPECT_DOUBLE_EQ(mg(5, "stan"), 12);
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_dr")->isEnabled());
  // Once registered, the return cannot be registered again from the same window.
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_rej")->isEnabled());
  EXPECT_THAT(pds->text().toStdString(), ::testing::HasSubstr("przyczyna: zwrot łożysk"));
  // Every button pressed did its own work, none told it was not there yet.
  for (const std::string& t : shown_texts())
    EXPECT_THAT(t, ::testing::Not(::testing::HasSubstr("nie jest jeszcze dostępna")));
  w->close();
  ui::set_windowless(true);
}

// What leaving a field does comes on every leaving, changed or not: the
// discount of a price correction asks again, the currency data are stored
// and locked.
TEST_F(PokDokWindowTest, LeavingTheDiscountOrTheCurrencyValueActsUnchangedToo) {
  cx_.vars->set("has_status", Value("DS"));
  const uint32_t r = reverse_charge_invoice();
  ui::set_windowless(false);
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  auto* w = new PokDokWindow(cx_, {r, 7, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  // Leaving a field is a change of focus, which needs an active window; the pending events are
  // then run so that this takes effect.
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
  // Counts the messages that begin with the question for 10.0 %. It goes through all those shown
  // so far, so a second question makes the count 2.
  const auto asked = [this] {
    int n = 0;
    for (const std::string& t : shown_texts())
      n += t.rfind("Czy rzeczywiście zrobić korektę cen o: 10.0 %", 0) == 0;
    return n;
  };
  w->findChild<QPushButton*>("bt_kr")->click();
  auto* rabat = w->findChild<QLineEdit*>("pole_rabat");
  rabat->setFocus();
  rabat->selectAll();
  QTest::keyClicks(rabat, "10");
  // The answer is set before the key that raises the question. No keeps the correction from being
  // made, so the same field can be left again.
  dialogs_->answer(ui::Answer::No);
  QTest::keyClick(rabat, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(asked(), 1);
  rabat->setFocus();
  QApplication::processEvents();
  dialogs_->answer(ui::Answer::No);
  // The box still holds 10 and nothing was typed, yet the question must come again.
  QTest::keyClick(rabat, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(asked(), 2) << "left again unchanged";

  auto* wal = w->findChild<QCheckBox*>("ch_wal");
  auto* wt = w->findChild<QLineEdit*>("pole_wt");
  // The right button enables the currency box, and the left one then ticks it, which opens the
  // value for typing.
  QTest::mouseClick(wal, Qt::RightButton);
  ASSERT_TRUE(wal->isEnabled());
  QTest::mouseClick(wal, Qt::LeftButton);
  ASSERT_FALSE(wt->isReadOnly());
  wt->setFocus();
  QApplication::processEvents();
  QTest::keyClick(wt, Qt::Key_Tab);
  QApplication::processEvents();
  // Leaving the value without typing is enough to lock both the value and the tick box.
  EXPECT_TRUE(wt->isReadOnly());
  EXPECT_FALSE(wal->isEnabled());
  w->close();
  ui::set_windowless(true);
}

}  // namespace
}  // namespace qel::archive::testing
