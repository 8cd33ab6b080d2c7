// The document view's window offscreen: its caption, rows, reverse-charge
// display and closing; and the road from the archive's "Pokaż treść".
#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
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
    line(r, 5, 2, 4, 10);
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
  auto* w = new PokDokWindow(cx_, {r, 7, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("(FV) 00007/24 2024.03.04  "));
  auto* g = w->findChild<ui::GridView*>("Grid1");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->grid_model().columnCount(), 12);
  auto cell = [&](int c) {
    return g->grid_model().data(g->grid_model().index(0, c), Qt::DisplayRole).toString();
  };
  EXPECT_EQ(cell(0), "X");
  EXPECT_EQ(cell(6), "np");
  EXPECT_EQ(cell(5).trimmed(), "20.00");
  EXPECT_TRUE(w->findChild<QLabel*>("lab_rc")->isVisibleTo(w));
  EXPECT_FALSE(w->findChild<QLabel*>("lab_vat")->isVisibleTo(w));
  EXPECT_EQ(w->findChild<QLabel*>("lab_brutto")->text(), "20.00");
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_st")->isEnabled());
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_rej")->isEnabled());
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_opc")->isVisibleTo(w));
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
  a.refresh_detail();
  const double fakt = a.header_recno();
  EXPECT_NE(fakt, 0);
  a.pokaz();
  // Windowless: the view opened, filled ROB, closed as Esc would; ROB is gone.
  EXPECT_FALSE(trade::is_open(s(), "ROB"));
  EXPECT_EQ(s().recno("REJ"), r);
  for (const std::string& t : shown_texts())
    EXPECT_THAT(t, ::testing::Not(::testing::HasSubstr("nie jest jeszcze dostępna")));
}

}  // namespace
}  // namespace qel::archive::testing
