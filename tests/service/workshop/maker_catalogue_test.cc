// The maker's operation catalogue and the model-code pairs: the code handed
// back, the filter of timed operations, and what "Gotowe" writes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/grid_view.h"
#include "service/workshop/bm_def_window.h"
#include "service/workshop/dod_usl_mb_window.h"
#include "service/workshop/maker_catalogue.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

// Fixture that fills the cursor RC_TMP, from which the catalogue window lists its rows, and gives
// the three result variables values that differ from each row's data, so a test can tell a result
// handed back from one left alone.
class MakerCatalogueTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s().select(0));
    ASSERT_TRUE(
        s().create_cursor("RC_TMP", {{"KOD", 'C', 10}, {"OPIS", 'C', 120}, {"CZAS", 'N', 6, 1}}));
    // One row without a time gives the filter something to hide, and the text padded with blanks
    // on both sides shows whether the result is trimmed.
    for (auto [kod, opis, czas] : {std::tuple{"0105-01", "Sprawdzenie układu", 0.0},
                                   {"1234-56", "  Wymiana pompy wody  ", 1.5},
                                   {"9999x88", "Regulacja", 0.3}}) {
      ASSERT_TRUE(s().append_blank("RC_TMP"));
      ASSERT_TRUE(s().replace(
          "RC_TMP", {{"kod", Value(kod)}, {"opis", Value(opis)}, {"czas", Value(czas, 1)}}));
    }
    for (auto [n, v] :
         {std::pair{"tmp_mb_k", Value("stare")}, {"tmp_mb_o", Value("")}, {"tmp_mb_c", Value(-1)}})
      cx_.vars->set(n, v);
  }
};

// The code has eight characters: two of the group, the first four of the operation and two from
// the sixth on. Thus "27" and "1234-56" give 27, 1234 and 56, with the dash dropped whatever
// character it is. Short input is padded: "270" and "12" give "2712" and four blanks.
TEST_F(MakerCatalogueTest, TheCodeTakesTwoOfTheGroupAndSkipsTheFifthCharacter) {
  const struct {
    const char* group;
    const char* kod;
    const char* code;
  } cases[] = {{"27", "1234-56", "27123456"},
               {"27", "1234x56", "27123456"},
               {"270", "12", "2712    "},
               {"", "", "        "}};
  for (const auto& c : cases) EXPECT_EQ(maker_operation_code(c.group, c.kod), c.code) << c.kod;
}

TEST_F(MakerCatalogueTest, TheFilterListsTimedRowsAndOkHandsOneBack) {
  DodUslMbWindow w(cx_, "27", "203046");
  open(w);
  EXPECT_EQ(w.windowTitle(), "Katalog MB - grupa konstrukcyjna: 27   Baumuster: 203046");
  auto* model = w.grid()->model();
  // A time of zero is left blank in the grid, while the field below shows it as 0.0.
  EXPECT_EQ(model->data(model->index(0, 2)).toString().trimmed(), "");
  EXPECT_EQ(child<QLineEdit>(w, "pole_czas")->text(), "0.0");
  // The first row has no time and is grey. Once the filter is on, the first row is a timed one and
  // turns green.
  EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(),
            QColor(240, 240, 240));
  auto* filtr = child<QPushButton>(w, "bt_filtr");
  QTest::mouseClick(filtr, Qt::LeftButton);
  EXPECT_EQ(filtr->text(), "wszystkie operacje");
  int shown = 0;
  // Counts the rows on the cursor itself, so the filter has to act on RC_TMP and not just on what
  // the grid draws. The loop ends past the last row, which is why the grid is sent back to row 0
  // before OK takes the current record.
  for (s().go_top("RC_TMP"); !s().eof("RC_TMP"); s().skip(1, "RC_TMP")) ++shown;
  EXPECT_EQ(shown, 2);
  w.grid()->go_to_row(0);
  EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
  EXPECT_EQ(cx_.vars->get("tmp_mb_k").text(), "stare");  // the filter sets nothing
  EXPECT_EQ(child<QLineEdit>(w, "pole_kod")->text().trimmed(), "1234-56");
  QTest::mouseClick(child<QPushButton>(w, "bt_ok"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(cx_.vars->get("tmp_mb_k").text(), "27123456");
  EXPECT_EQ(cx_.vars->get("tmp_mb_o").text(), "Wymiana pompy wody");
  EXPECT_EQ(cx_.vars->get("tmp_mb_c").number(), 1.5);
}

// The button's caption names what the next click would list, so after two clicks it offers the
// timed operations again and the cursor has its three rows back.
TEST_F(MakerCatalogueTest, RezygnacjaLeavesTheResults) {
  DodUslMbWindow w(cx_, "27", "203046");
  open(w);
  QTest::mouseClick(child<QPushButton>(w, "bt_filtr"), Qt::LeftButton);
  QTest::mouseClick(child<QPushButton>(w, "bt_filtr"), Qt::LeftButton);
  EXPECT_EQ(child<QPushButton>(w, "bt_filtr")->text(), "operacje niezerowe");
  int shown = 0;
  for (s().go_top("RC_TMP"); !s().eof("RC_TMP"); s().skip(1, "RC_TMP")) ++shown;
  EXPECT_EQ(shown, 3);
  QTest::mouseClick(child<QPushButton>(w, "bt_end"), Qt::LeftButton);
  EXPECT_EQ(cx_.vars->get("tmp_mb_k").text(), "stare");
  EXPECT_EQ(cx_.vars->get("tmp_mb_c").number(), -1);
}

// The first window is left with Rezygnacja after an edit, the second with Gotowe, so the saved
// "203046" also proves that the abandoned "1" never reached the variables.
TEST_F(MakerCatalogueTest, GotoweWritesAllTwentyRezygnacjaNothing) {
  cx_.vars->set("bmz_01", Value("203046"));
  cx_.vars->set("bmn_01", Value("203246"));
  cx_.vars->set("bmz_011", Value("nie"));  // seven characters: not of the group
  {
    BmDefWindow w(cx_);
    open(w);
    EXPECT_EQ(child<QLineEdit>(w, "bmz_01")->text(), "203046");
    type(child<QLineEdit>(w, "bmz_01"), "1");
    QTest::mouseClick(child<QPushButton>(w, "bt_end"), Qt::LeftButton);
  }
  EXPECT_FALSE(std::filesystem::exists(file("TAB_BAUM.MEM")));
  BmDefWindow w(cx_);
  open(w);
  // Six characters are typed; without the letter five remain, "211 5", and the saved value is
  // padded with a blank to six.
  type(child<QLineEdit>(w, "bmz_10"), "2a11 5");  // the letter is refused
  QTest::mouseClick(child<QPushButton>(w, "bt_gotowe"), Qt::LeftButton);
  vars::VarStore v = read_mem("TAB_BAUM.MEM");
  EXPECT_EQ(v.size(), 20u);
  EXPECT_EQ(v.get("bmz_01").text(), "203046");
  EXPECT_EQ(v.get("bmz_10").text(), "211 5 ");
  // A field left empty is saved as six blanks, so it still counts among the twenty.
  EXPECT_EQ(v.get("bmn_05").text(), "      ");
  EXPECT_FALSE(v.exists("bmz_011"));
}

}  // namespace
}  // namespace qel::service::testing
