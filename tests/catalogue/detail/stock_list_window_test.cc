// The pok_mag window offscreen: the first activation lists with the opening
// filters, typing looks the text up (red on a miss), "Szukaj" walks the
// hits, a header click sorts, "C" puts the filters back, Enter picks the row
// into glob_indeks and Esc leaves it alone.
#include "catalogue/detail/stock_list_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "catalogue/picker/picker_fixture.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "platform/text/codepage.h"
#include "platform/ui/grid_view.h"

namespace qel::catalogue {
namespace {

// Sets up three products in warehouse 1, which the tests below share. OC90 and KL-1 are plainly
// available, while KL-2 differs from them only in its stan_dp, and the row counts of the tests
// turn on that difference.
class StockListWindowTest : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    for (auto [ind, code, name] :
         {std::tuple{1, "OC90", "Filtr oleju"}, std::tuple{2, "KL-1", "Klocki przód"},
          std::tuple{3, "KL-2", "Klocki tył"}}) {
      goods(ind, {{"kod_prod", Value(code)}, {"nazwa", Value(name)}});
      // Product 3 has 2 in stan but 0 in stan_dp. The opening filters leave it out, so the list
      // has 2 rows, and showing the zero positions brings it in as the third.
      card(ind, {{"stan", Value(2)}, {"stan_dp", Value(ind == 3 ? 0 : 2)}});
    }
  }
  // Reads the record that the kStockList work area stands on, so the checks follow the data cursor
  // and not just what the grid highlights.
  double current() { return trade::num(s(), kStockList, "indeks"); }
};

// One window serves the whole test, and each step starts from the row, text and filters that the
// step before it left, so the order of the blocks matters.
TEST_F(StockListWindowTest, ListsSearchesAndPicks) {
  StockListWindow w(cx_, 1, "");
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.windowTitle().toStdString(), "Niezerowe pozycje w magazynie nr:  1");
  EXPECT_EQ(w.totals().rows, 2) << "the reserved product waits for the zero positions";
  EXPECT_TRUE(w.button("bt_eksport")->isEnabled());

  QLineEdit* seek = w.field("pole_seek");
  // No product code starts with KLO (they are OC90, KL-1 and KL-2), so the hit on product 2 comes
  // from its name "Klocki przód". The field turns the typed letters into capitals.
  QTest::keyClicks(seek, "klo");
  EXPECT_EQ(seek->text(), "KLO");
  EXPECT_EQ(current(), 2);
  QTest::keyClicks(seek, "x");
  EXPECT_NE(seek->styleSheet().indexOf("red"), -1);
  EXPECT_EQ(current(), 2) << "a miss stays on the row";

  // "OLEJ" stands in the middle of "Filtr oleju", so the button has to find text inside a name.
  // The cursor is on product 2 at this point, and the hit moves it to product 1.
  seek->setText("OLEJ");
  w.button("bt_szukaj")->click();
  EXPECT_EQ(current(), 1);
  // Only one row matches. The first click past it leaves the button's style empty, and the click
  // after that marks the button, so both clicks are needed before the style is checked.
  w.button("bt_szukaj")->click();
  EXPECT_TRUE(w.button("bt_szukaj")->styleSheet().isEmpty()) << "no second hit";
  w.button("bt_szukaj")->click();
  EXPECT_FALSE(w.button("bt_szukaj")->styleSheet().isEmpty()) << "after a miss from the top";
  // The signal is emitted directly in place of a mouse click. It must clear both the text and the
  // mark left by the miss, and the Backspace check below relies on the field being empty.
  emit w.button("bt_szukaj")->customContextMenuRequested(QPoint());
  EXPECT_TRUE(seek->text().isEmpty()) << "a right click clears the search";
  EXPECT_TRUE(w.button("bt_szukaj")->styleSheet().isEmpty());
  seek->setFocus();
  QTest::keyClick(seek, Qt::Key_Backspace);
  EXPECT_FALSE(seek->hasFocus()) << "Backspace in the empty field moves on";

  // Moves three filters off their opening values so that "C" has something to put back. The
  // location filter opens as 20 question marks, not as an empty text.
  w.findChild<QCheckBox*>("chk_zerowe")->setChecked(true);
  w.findChild<QCheckBox*>("chk_A")->setChecked(false);
  w.field("pole_lokal")->setText("X");
  w.button("bt_c")->click();
  EXPECT_FALSE(w.findChild<QCheckBox*>("chk_zerowe")->isChecked());
  EXPECT_TRUE(w.findChild<QCheckBox*>("chk_A")->isChecked());
  EXPECT_EQ(w.field("pole_lokal")->text(), QString(20, '?'));
  EXPECT_EQ(w.totals().rows, 2) << "C does not refresh";
  // The row count changes only once the refresh button is clicked: ticking the box alone is not
  // checked, and the refresh then lists 3 rows and changes the title.
  w.findChild<QCheckBox*>("chk_zerowe")->setChecked(true);
  w.button("bt_odswiez")->click();
  EXPECT_EQ(w.totals().rows, 3);
  EXPECT_EQ(w.windowTitle().toStdString(), "Wszystkie pozycje w magazynie nr:  1");

  w.grid()->go_to_row(2);
  // The index is read from the chosen row instead of being written as a number, so the check holds
  // whatever order the list is in.
  const double ind = current();
  QTest::keyClick(w.grid(), Qt::Key_Return);
  EXPECT_TRUE(w.picked());
  EXPECT_EQ(gvar("glob_indeks"), ind);
}

TEST_F(StockListWindowTest, EscLeavesGlobIndeks) {
  // "klocki" matches products 2 and 3, and product 3 has nothing available. Two rows therefore
  // appear only if the zero positions are shown as well; with the opening filters there would be
  // one.
  StockListWindow w(cx_, 1, "klocki");
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.totals().rows, 2) << "the caller's text keys the list and shows zeros";
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.picked());
  EXPECT_EQ(gvar("glob_indeks"), 0);
}

// "Odśwież" over 1,000 stock cards: the bar shows while the cards are
// visited, advanced at every 100th, and hides at the end.
TEST_F(StockListWindowTest, TheRefreshAdvancesItsBarEveryHundredCards) {
  // Adds 997 products to the three from SetUp, which makes 1,000 cards. The list ends with 999
  // rows because product 3 is visited but filtered out, so the bar counts cards and not rows.
  for (int ind = 4; ind <= 1000; ++ind) {
    goods(ind, {{"kod_prod", Value("K" + std::to_string(ind))}, {"nazwa", Value("Towar")}});
    card(ind, {{"stan", Value(1)}, {"stan_dp", Value(1)}});
  }
  StockListWindow w(cx_, 1, "");
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto* bar = w.findChild<QProgressBar*>("pasek");
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->isVisible()) << "hidden after the first refresh";
  std::vector<int> steps;
  bool shown = true;
  // Connected after the window's first refresh, so steps holds only the second one. QProgressBar
  // emits valueChanged only for a new value, so the leading 0 also shows that the bar did not
  // already stand at 0. One bad step is enough to turn shown false for good.
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
    steps.push_back(v);
    shown = shown && bar->isVisible() && bar->maximum() == 1000;
  });
  w.button("bt_odswiez")->setFocus();
  QTest::keyClick(w.button("bt_odswiez"), Qt::Key_Space);
  EXPECT_EQ(steps, (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  EXPECT_TRUE(shown) << "shown over the refresh, of all 1,000 cards";
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(w.totals().rows, 999);
}

// Rows of a product with a substitute take the lists' colour std_bcol, the
// others light grey; without the setting its default grey.
TEST_F(StockListWindowTest, RowsWithASubstituteTakeTheListsColour) {
  // Puts CN on product 2 before the write, since replace works on the current record. KL-1 then
  // has a substitute and OC90 has none.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 2));
  s().replace("CN", {{"zamiennik", Value("KL-2")}});
  s().unlock("CN");
  // Opens a new window on each call, after std_bcol has been set, and maps the trimmed code in
  // column 2 to the background of column 5. EXPECT is used because ASSERT cannot stand in a lambda
  // that returns a value.
  auto colours = [&] {
    StockListWindow w(cx_, 1, "");
    w.open_modal();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    std::map<std::string, QColor> by_code;
    QAbstractItemModel* m = w.grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
      by_code[text::alltrim(m->index(r, 2).data().toString().toStdString())] =
          m->index(r, 5).data(Qt::BackgroundRole).value<QBrush>().color();
    return by_code;
  };
  // The colour is one number with red in the lowest byte: 200 + 210 * 256 + 250 * 65536 gives
  // QColor(200, 210, 250). The value -1 below counts as no setting.
  cx_.vars->set("std_bcol", Value(200 + 210 * 256 + 250 * 65536));
  const auto set = colours();
  EXPECT_EQ(set.at("KL-1"), QColor(200, 210, 250));
  EXPECT_EQ(set.at("OC90"), QColor(240, 240, 240));
  cx_.vars->set("std_bcol", Value(-1));
  const auto unset = colours();
  EXPECT_EQ(unset.at("KL-1"), QColor(230, 230, 230));
  EXPECT_EQ(unset.at("OC90"), QColor(240, 240, 240));
}

// The search log takes a row whenever the search field is left with a code
// of the price list, also when it is left a second time unchanged.
TEST_F(StockListWindowTest, LeavingTheSearchFieldLogsTheSearchEachTime) {
  price_list_and_search_log("PL-77");
  cx_.vars->set("test_grad", Value(true));
  StockListWindow w(cx_, 1, "");
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QLineEdit* seek = w.field("pole_seek");
  seek->setFocus();
  QTest::keyClicks(seek, "pl-77");
  // Tab moves the focus out of the field, and processEvents lets queued events run before the log
  // is counted.
  const auto leave = [&] {
    QTest::keyClick(seek, Qt::Key_Tab);
    QApplication::processEvents();
  };
  leave();
  EXPECT_EQ(s().reccount("SG"), 1u);
  // Goes back and leaves again without typing. A log that depended on the text being edited would
  // stay at 1 row.
  seek->setFocus();
  QApplication::processEvents();
  leave();
  EXPECT_EQ(s().reccount("SG"), 2u) << "left again unchanged";
}

}  // namespace
}  // namespace qel::catalogue
