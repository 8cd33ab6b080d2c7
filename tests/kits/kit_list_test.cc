// The kit list: one row per kit index of ZESTAWY with its card's texts and
// its number of rows, the components of the current kit with the current
// warehouse's stock read afresh at each activation, the empty list closing
// itself after 4 s, and a double click handing the kit to CN.
#include "kits/list/kit_list.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "kits/kit_fixture.h"
#include "kits/list/kit_list_window.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"

namespace qel::kits {
namespace {

using Table = std::vector<std::vector<std::string>>;

Table cells(ui::GridView* g) {
  Table out;
  QAbstractItemModel* m = g->model();
  for (int r = 0; r < m->rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < m->columnCount(); ++c)
      row.push_back(m->index(r, c).data().toString().trimmed().toStdString());
    out.push_back(row);
  }
  return out;
}

class KitList : public testing::KitTest {
 protected:
  KitListWindow* open() {
    EXPECT_TRUE(zestawy(cx_));
    auto* w = cx_.windows->find_as<KitListWindow>("zs_obj");
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));  // the activation lists the components
    }
    return w;
  }
};

TEST_F(KitList, KitsAndTheComponentsOfTheCurrentKit) {
  goods(400,
        {{"nazwa", Value("Dawny zestaw")}, {"vat", Value(-1, 0)}, {"nazwa_brd", Value("Org")}});
  kit_row(100, 30, 1);
  kit_row(100, 10, 0.00125);
  kit_row(100, 0, 1);
  kit_row(100, 200, 2);
  kit_row(100, 40, 1);  // no goods card and no stock card
  kit_row(400, 20, 1);  // a card no longer marked as a kit
  kit_row(777, 10, 1);  // a kit index without a card
  card(200, {{"stan", Value(2.0, 3)}, {"stan_dp", Value(1.0, 3)}});
  KitListWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Lista zestawów"));
  EXPECT_EQ(cells(w->kit_grid()), (Table{{"100", "RG-1", "Regał", "szt", "0", "5", "P", "", ""},
                                         {"400", "", "Dawny zestaw", "", "zw", "1", "", "", "Org"},
                                         {"777", "", "", "", "0", "1", "", "", ""}}));
  EXPECT_EQ(cells(w->component_grid()),
            (Table{{"0", "", "", "1.000", "", "0.000", "0.000", ""},
                   {"10", "PK", "Półka", "0.001", "szt", "7.000", "5.000", ""},
                   {"30", "", "Montaż", "1.000", "", "usluga", "", ""},
                   {"40", "", "", "1.000", "", "0.000", "0.000", ""},
                   {"200", "", "Zestaw K", "2.000", "", "2.000", "1.000", ""}}));
  // A definition saved and stock moved meanwhile show at the next activation;
  // the kit rows keep their count.
  ASSERT_TRUE(trade::seek_index(s(), "MG", 10));
  ASSERT_TRUE(s().replace("MG", {{"stan", Value(9.0, 3)}}));
  kit_row(100, 20, 4);
  w->pokaz(100);
  EXPECT_EQ(cells(w->component_grid()).at(2),
            (std::vector<std::string>{"20", "", "Wkręt", "4.000", "kg", "3.000", "4.000", ""}));
  EXPECT_EQ(cells(w->component_grid()).at(1).at(5), "9.000");
  EXPECT_EQ(cells(w->kit_grid()).at(0).at(5), "5");
  w->pokaz(777);
  EXPECT_EQ(cells(w->component_grid()).size(), 1u);
}

TEST_F(KitList, ADoubleClickHandsTheKitToTheGoodsTable) {
  kit_row(100, 10, 1);
  kit_row(777, 10, 1);
  const struct {
    int row;
    bool found;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(trade::seek_index(s(), "CN", 20));
    store::WorkArea* cn = s().area("CN");
    s().set_order(*cn, 2);
    KitListWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->kit_grid()->setCurrentIndex(w->kit_grid()->model()->index(c.row, 0));
    emit w->kit_grid()->row_activated(c.row);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cx_.windows->is_open("zs_obj"));
    EXPECT_EQ(s().order_number(*cn), 1);
    EXPECT_EQ(s().eof("CN"), !c.found);
    if (c.found) {
      EXPECT_EQ(trade::num(s(), "CN", "indeks"), 100);
    }
    EXPECT_EQ(s().area_of(kKitRows), 0) << "the work rows close with the list";
  }
}

TEST_F(KitList, WithoutKitsTheLabelShowsAndTheListClosesAfterFourSeconds) {
  KitListWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->label("lab_nic")->isVisibleTo(w));
  EXPECT_EQ(w->component_grid()->model()->columnCount(), 0);
  clock_->advance(3900);
  EXPECT_TRUE(cx_.windows->is_open("zs_obj"));
  clock_->advance(200);
  QCoreApplication::processEvents();
  EXPECT_FALSE(cx_.windows->is_open("zs_obj"));
}

// A second "Zestawy" opens no second list and focuses its "Rezygnacja"; Esc closes.
TEST_F(KitList, OneListAtATimeAndEscCloses) {
  kit_row(100, 10, 1);
  KitListWindow* w = open();
  ASSERT_NE(w, nullptr);
  w->kit_grid()->setFocus();
  EXPECT_TRUE(zestawy(cx_));
  EXPECT_EQ(cx_.windows->find_as<KitListWindow>("zs_obj"), w);
  EXPECT_EQ(QApplication::focusWidget(), w->button("bt_end"));
  QTest::keyClick(w->kit_grid(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(cx_.windows->is_open("zs_obj"));
}

TEST_F(KitList, VatText) {
  const struct {
    double vat;
    const char* text;
  } cases[] = {{23, "23"}, {5, " 5"}, {0, " 0"}, {-1, "zw"}, {-2, "np"}, {-5, "np"}};
  for (const auto& c : cases) EXPECT_EQ(vat_text(c.vat), c.text) << c.vat;
}

}  // namespace
}  // namespace qel::kits
