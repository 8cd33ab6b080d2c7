// The picked-items picker: the latest stock listing offered again in
// producer-code order, an item taken leaving the list (only its first row)
// while the box is ticked, and pole_del on its own.
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <memory>

#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/vars/array.h"
#include "stock/document/picked_items_window.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Checks the window that offers the last stock listing again, and pole_del(), which takes an item
// off that listing. Both work on shared variables: the array tb_stan holds the rows and lp_stan
// says how many of them count. listing() fills the two, picker() builds a fresh window over them,
// and listed() reads back the item indexes left. The item taken arrives in glob_indeks.
class PickedItemsTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    register_pok_tab_s(cx_.registry());
  }
  // Rows and columns count from 1: item index, producer code, name. Rows of a longer earlier
  // listing are not erased; lp_stan alone puts them out of reach, and an empty listing just sets
  // it to 0.
  void listing(const std::vector<std::tuple<double, std::string, std::string>>& rows) {
    vars::Array* tb = cx_.vars->array("tb_stan");
    ASSERT_NE(tb, nullptr);
    for (size_t r = 0; r < rows.size(); ++r) {
      tb->set(r + 1, 1, Value(std::get<0>(rows[r]), 0));
      tb->set(r + 1, 2, Value(std::get<1>(rows[r])));
      tb->set(r + 1, 3, Value(std::get<2>(rows[r])));
    }
    cx_.vars->set("lp_stan", Value(static_cast<int>(rows.size())));
  }
  std::vector<double> listed() {
    std::vector<double> out;
    const vars::Array* tb = cx_.vars->array("tb_stan");
    for (int r = 1; r <= static_cast<int>(var("lp_stan")); ++r)
      out.push_back(tb->at(r, 1)->number());
    return out;
  }
  std::unique_ptr<QWidget> picker() {
    std::vector<Value> args{Value("ZAK_OBJ")};
    return std::unique_ptr<QWidget>(
        ui::find_window_class(cx_.registry(), "pok_tab_s")->make(cx_, args));
  }
};

TEST_F(PickedItemsTest, PoleDelRemovesTheFirstRowOfTheIndexOnly) {
  struct Case {
    double index;
    std::vector<double> left;
  } cases[] = {{7, {8, 7}}, {8, {7, 7}}, {9, {7, 8, 7}}};
  for (const Case& k : cases) {
    // Filled anew for each case, as pole_del() changes the shared array.
    listing({{7, "B-7", "Beta"}, {8, "A-8", "Alfa"}, {7, "B-7", "Beta"}});
    pole_del(cx_, k.index);
    EXPECT_EQ(listed(), k.left) << k.index;
  }
}

TEST_F(PickedItemsTest, APickLeavesTheListWhileTheBoxIsTicked) {
  listing({{7, "B-7", "Beta"}, {8, "A-8", "Alfa"}, {7, "B-7", "Beta"}});
  // A value no row has, so a pick that writes nothing would be noticed.
  cx_.vars->set("glob_indeks", Value(5));
  {
    auto w = picker();
    EXPECT_EQ(w->windowTitle(), "Bieżąca lista towarów");
    EXPECT_TRUE(w->findChild<QCheckBox*>("ch_del")->isChecked());
    w->findChild<QPushButton*>("Command2")->click();  // the first in producer-code order
  }
  // By producer code A-8 comes before both B-7 rows, though it was listed second.
  EXPECT_EQ(var("glob_indeks"), 8);
  EXPECT_EQ(listed(), (std::vector<double>{7, 7}));
  {
    auto w = picker();
    w->findChild<QCheckBox*>("ch_del")->setChecked(false);
    w->findChild<QPushButton*>("Command2")->click();
  }
  EXPECT_EQ(var("glob_indeks"), 7);
  EXPECT_EQ(listed(), (std::vector<double>{7, 7}));  // kept, to be taken again
  {
    auto w = picker();
    emit w->findChild<ui::GridView*>("Grid1")->row_activated(0);  // Enter
  }
  // The box is ticked again in a new window, so Enter takes one of the two rows of item 7 away.
  EXPECT_EQ(listed(), (std::vector<double>{7}));
  cx_.vars->set("glob_indeks", Value(5));
  {
    auto w = picker();
    w->findChild<QPushButton*>("Command1")->click();  // Rezygnacja writes nothing
  }
  EXPECT_EQ(var("glob_indeks"), 5);
  EXPECT_EQ(listed(), (std::vector<double>{7}));
  // The working table is gone once the windows are destroyed.
  EXPECT_FALSE(trade::is_open(s(), "MG_TMP"));
}

TEST_F(PickedItemsTest, AHeaderClickOrdersTheListAndAnEmptyListTakesNothing) {
  // Each order has another first row: 9 by producer code, 8 by name and 7 by index. The 7 taken
  // below therefore proves the sort by index.
  listing({{9, "A-9", "Cyna"}, {8, "C-8", "Alfa"}, {7, "B-7", "Beta"}});
  {
    auto w = picker();
    w->findChild<ui::GridView*>("Grid1")->horizontalHeader()->sectionClicked(0);  // Indeks
    w->findChild<ui::GridView*>("Grid1")->go_to_row(0);
    w->findChild<QPushButton*>("Command2")->click();
  }
  EXPECT_EQ(var("glob_indeks"), 7);
  listing({});
  cx_.vars->set("glob_indeks", Value(12));
  {
    auto w = picker();
    w->findChild<QPushButton*>("Command2")->click();
  }
  EXPECT_EQ(var("glob_indeks"), 12);
}

}  // namespace
}  // namespace qel::stock::testing
