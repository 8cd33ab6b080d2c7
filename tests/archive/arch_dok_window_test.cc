// The archive's window driven offscreen with the keyboard: its list, the
// outstanding amounts drawn per row, a search typed and repeated, the kind
// filter and the closing.
#include <gmock/gmock.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "archive/arch_dok_window.h"
#include "archive/register_archive.h"
#include "archive_fixture.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"

namespace qel::archive::testing {
namespace {

// Runs the archive tests with real windows in place of the windowless mode. The window is opened
// by its registered name, driven by key and mouse events, and checked both in its widgets and in
// the tables beneath.
class ArchDokWindowTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // An ASSERT that fails in the base SetUp() only leaves that function, so the failure has to be
    // asked for here before going on.
    if (HasFatalFailure()) return;
    register_archive(cx_.registry());
    // This must follow the base SetUp(), which switches the windowless mode on.
    ui::set_windowless(false);
  }
  void TearDown() override {
    // The windows go first, while the tables they show are still there. The pointer is empty when
    // no window was opened.
    if (cx_.windows) cx_.windows->close_all();
    ui::set_windowless(true);
    ArchiveTest::TearDown();
  }
  // Opens the archive the way a caller in the program does, through the registry. The window is
  // registered under "arch_obj", not under the name of the function. A null result is left to the
  // test to check.
  ArchDokWindow* opened() {
    std::vector<Value> args{Value(0)};
    EXPECT_TRUE(cx_.registry().find("arch_dok")->operator()(cx_, args).logical());
    return cx_.windows ? cx_.windows->find_as<ArchDokWindow>("arch_obj") : nullptr;
  }
  QString cell(ui::GridView* g, int row, int col) {
    return g->grid_model().data(g->grid_model().index(row, col), Qt::DisplayRole).toString();
  }
  // Sends each character as text without a key code, so the box sees exactly what was typed, the
  // comma included.
  void type(QWidget* w, const QString& text) {
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
};

TEST_F(ArchDokWindowTest, TheListShowsTheRegisterAndItsOutstandingAmounts) {
  const uint32_t r = entry(1, "FV", 1, "00001/24", {{"wart_r", Value(1000.0, 3)}});
  header("FAKT", r, {{"wartosc", Value(1230.0, 3)}, {"zaplacono", Value(1000.0, 3)}});
  entry(2, "PZ", 2, "00002/24", {{"dost_nf", Value("T")}, {"dokument_k", Value("WZ 5")}});
  ArchDokWindow* w = opened();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Archiwum dokumentów - magazyn: 01"));
  auto* g = w->findChild<ui::GridView*>("Grid1");
  ASSERT_NE(g, nullptr);
  auto& m = g->grid_model();
  ASSERT_EQ(m.columnCount(), 18);
  EXPECT_EQ(m.headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), "Saldo rozl.");
  EXPECT_EQ(m.rowCount(), 2);
  // Columns count from 0. The balance comes from the FAKT header and not from the entry: 1230 -
  // 1000 = 230.
  EXPECT_EQ(cell(g, 0, 9).trimmed(), "230.00");
  EXPECT_EQ(cell(g, 0, 6).trimmed(), "1,000.00");
  // A delivery not yet invoiced gets this text in front of its document number, with no blank
  // between them.
  EXPECT_EQ(cell(g, 1, 4).trimmed(), "dostawa niefakt.WZ 5");
  // The first entry is current (fewer than 21): its panel is shown.
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_faktura")->text().trimmed(), "00001/24");
  EXPECT_THAT(w->findChild<QLabel*>("lab_zaplata")->text().toStdString(),
              ::testing::HasSubstr("230.00"));
}

TEST_F(ArchDokWindowTest, ANumberTypedFindsAndTheGreenButtonGoesOn) {
  entry(1, "FV", 1, "00123/24/A");
  entry(2, "PZ", 2, "00007/24");
  entry(3, "FV", 3, "000123/24");
  ArchDokWindow* w = opened();
  ASSERT_NE(w, nullptr);
  auto* num = w->findChild<QLineEdit*>("s_num");
  auto* rok = w->findChild<QLineEdit*>("s_rok");
  auto* bt = w->findChild<QPushButton*>("bt_s_num");
  // The old content is selected first so that the digits replace it instead of joining it.
  num->selectAll();
  QTest::keyClicks(num, "123");
  EXPECT_EQ(num->text(), "123");
  rok->selectAll();
  QTest::keyClicks(rok, "24");
  // The first Return starts the search. With the criteria unchanged, each further one goes on to
  // the next hit: entry 1, then entry 3, then past the end, where the button loses its green.
  QTest::keyClick(rok, Qt::Key_Return);
  EXPECT_THAT(bt->styleSheet().toStdString(), ::testing::HasSubstr("0,255,0"));
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_faktura")->text().trimmed(), "00123/24/A");
  QTest::keyClick(rok, Qt::Key_Return);
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_faktura")->text().trimmed(), "000123/24");
  QTest::keyClick(rok, Qt::Key_Return);
  EXPECT_TRUE(s().eof("REJ"));
  EXPECT_TRUE(bt->styleSheet().isEmpty());
  // The amount box takes the comma as a point; a typed change resets the buttons.
  auto* kwota = w->findChild<QLineEdit*>("s_kwota");
  kwota->selectAll();
  type(kwota, "1,5");
  EXPECT_EQ(kwota->text(), "1.5");
}

TEST_F(ArchDokWindowTest, ADoubleClickNarrowsToTheKindAndEscapeCloses) {
  entry(1, "FV", 1, "00001/24");
  entry(2, "PZ", 2, "00002/24");
  entry(3, "FV", 3, "00003/24");
  ArchDokWindow* w = opened();
  ASSERT_NE(w, nullptr);
  auto* g = w->findChild<ui::GridView*>("Grid1");
  g->go_to_row(0);
  // The signal is sent directly, so the test does not depend on where the row is drawn.
  emit g->doubleClicked(g->grid_model().index(0, 0));
  EXPECT_EQ(w->model().filter(), "FV");
  EXPECT_EQ(count("REJ"), 2u);
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_get_ktr")->isEnabled());
  // A second opening brings this one forward.
  EXPECT_EQ(opened(), w);
  QTest::keyClick(w, Qt::Key_Escape);
  // Pending events are handled before the registry is asked whether the window is gone.
  QApplication::processEvents();
  EXPECT_FALSE(cx_.windows->is_open("arch_obj"));
  // The filter was still on when Escape was pressed, so closing has to lift it. Otherwise the next
  // user of REJ would see only the FV entries.
  EXPECT_EQ(s().area("REJ")->filter_text, "");
}

TEST_F(ArchDokWindowTest, ARightClickUnlocksAFieldAndLeavingItWrites) {
  const uint32_t r = entry(1, "FV", 4, "00001/24");
  header("FAKT", r, {{"platnosc", Value("K")}});
  cx_.registry().add("tak_nie", [](Context& cx, std::vector<Value>&) {
    cx.vars->set("glob_tak", Value(true));
    return Value(true);
  });
  ArchDokWindow* w = opened();
  ASSERT_NE(w, nullptr);
  auto* dok = w->findChild<QLineEdit*>("pole_dok");
  // Without D nothing unlocks.
  QTest::mouseClick(dok, Qt::RightButton);
  EXPECT_TRUE(dok->isReadOnly());
  cx_.vars->set("has_status", Value("AD"));
  // One Yes is queued before each unlocking, since every right click asks again.
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(dok, Qt::RightButton);
  ASSERT_FALSE(dok->isReadOnly());
  dok->selectAll();
  QTest::keyClicks(dok, "FS 7/24");
  QTest::keyClick(dok, Qt::Key_Return);
  s().go(r, "REJ");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "dokument_k")), "FS 7/24");
  EXPECT_TRUE(w->findChild<QLineEdit*>("pole_dok")->isReadOnly());
  // Unlocked again and left unchanged, by Tab or a click elsewhere, the field
  // is locked again and its value written.
  QApplication::setActiveWindow(w);
  const struct {
    const char* what;
    std::function<void()> leave;
  } leavings[] = {
      {"Tab", [&] { QTest::keyClick(dok, Qt::Key_Tab); }},
      {"a click elsewhere",
       [&] { QTest::mouseClick(w->findChild<QLineEdit*>("pole_faktura"), Qt::LeftButton); }},
  };
  for (const auto& l : leavings) {
    SCOPED_TRACE(l.what);
    s().go(r, "REJ");
    // The table is changed behind the field, which still shows "FS 7/24". Finding that text in the
    // table afterwards proves that leaving wrote it, even though nothing was typed.
    s().replace("REJ", {{"dokument_k", Value("STARY")}});
    dialogs_->answer(ui::Answer::Yes);
    QTest::mouseClick(dok, Qt::RightButton);
    ASSERT_FALSE(dok->isReadOnly());
    QApplication::processEvents();
    ASSERT_TRUE(dok->hasFocus());
    l.leave();
    QApplication::processEvents();
    EXPECT_TRUE(dok->isReadOnly());
    s().go(r, "REJ");
    EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "dokument_k")), "FS 7/24");
  }
  // The payment form goes on round its cycle: K to A.
  dialogs_->answer(ui::Answer::Yes);
  // One right click moves the payment form a step on and stores it, with no typing and no leaving
  // of the field.
  QTest::mouseClick(w->findChild<QLineEdit*>("pole_platnosc"), Qt::RightButton);
  ASSERT_TRUE(trade::seek_in(s(), "FAKT", 4, Value(" 1     1")));
  EXPECT_EQ(trade::txt(s(), "FAKT", "platnosc"), "A");
}

}  // namespace
}  // namespace qel::archive::testing
