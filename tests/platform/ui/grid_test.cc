#include "platform/ui/grid_view.h"

#include <QHeaderView>
#include <QScrollBar>

#include "fake_source.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

using testing::FakeSource;

std::vector<GridColumn> catalogue_columns() {
  std::vector<GridColumn> cols;
  cols.push_back(
      {.name = "Column1", .header = "Indeks", .field = "indeks", .width = 70, .order = "INDEKS"});
  cols.push_back(
      {.name = "Column2", .header = "Nazwa", .field = "nazwa", .width = 200, .order = "MALEJACO"});
  cols.push_back({.name = "Column3",
                  .header = "Gr.",
                  .compute = [](const GridRow& r) { return Value("G" + r.text("status_5")); },
                  .width = 40});
  return cols;
}

class GridTest : public ::testing::Test {
 protected:
  void open_grid() {
    grid.setObjectName("Grid1");
    grid.set_columns(catalogue_columns());
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.grab();  // paint once, as the screen would
  }
  int64_t rows_on_screen() {
    return grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize() + 1;
  }

  FakeSource src{1000000};
  GridView grid{src};
};

TEST_F(GridTest, AMillionRowsOpenAndJumpToTheEndReadingOnlyAScreenful) {
  open_grid();
  EXPECT_EQ(grid.model()->rowCount(), 1000000);
  int64_t screen = rows_on_screen();
  EXPECT_GT(screen, 5);
  EXPECT_LE(static_cast<int64_t>(src.records_read.size()), screen);
  EXPECT_EQ(*src.records_read.begin(), 1);

  src.forget_reads();
  ASSERT_TRUE(grid.go_to_row(999999));
  grid.grab();
  EXPECT_EQ(src.current_record(), 1000000);
  EXPECT_EQ(grid.current_row(), 999999);
  EXPECT_LE(static_cast<int64_t>(src.records_read.size()), screen);
  EXPECT_EQ(*src.records_read.rbegin(), 1000000);
  EXPECT_GE(*src.records_read.begin(), 1000000 - screen);
  EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
}

TEST_F(GridTest, RowsAreReadOnceUntilTheNextRefresh) {
  open_grid();
  int64_t fields = src.fields_read;
  grid.grab();
  grid.grab();
  EXPECT_EQ(src.fields_read, fields);
  grid.refresh();
  grid.grab();
  EXPECT_GT(src.fields_read, fields);
}

TEST_F(GridTest, TheCurrentRowIsTheSourcesCurrentRow) {
  open_grid();
  std::vector<qint64> changes;
  QObject::connect(&grid, &GridView::row_changed, [&](qint64 p) { changes.push_back(p); });
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(src.current_record(), 3);
  EXPECT_EQ(changes, (std::vector<qint64>{1, 2}));
  // The source moved by itself (a seek): the grid follows without moving it back.
  src.go_to_row(500);
  grid.show_current();
  EXPECT_EQ(grid.current_row(), 500);
  EXPECT_EQ(src.current_record(), 501);
}

TEST_F(GridTest, HeaderClickSwitchesOrderKeepingTheRecord) {
  open_grid();
  grid.go_to_row(9);  // record 10
  std::vector<int> clicked;
  QObject::connect(&grid, &GridView::header_clicked, [&](int c) { clicked.push_back(c); });
  QHeaderView* h = grid.horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
  EXPECT_EQ(src.order(), "MALEJACO");
  EXPECT_EQ(src.current_record(), 10);
  EXPECT_EQ(grid.current_row(), 1000000 - 10);
  EXPECT_EQ(grid.model()->index(grid.current_row(), 1).data().toString(), "TOWAR 10");
  // A column without an order only reports the click (column numbers from 1).
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
  EXPECT_EQ(src.order(), "MALEJACO");
  EXPECT_EQ(clicked, (std::vector<int>{2, 3}));
}

TEST_F(GridTest, ComputedColumnsAndColourAndBoldRules) {
  grid.set_row_style(first_match(
      {{[](const GridRow& r) { return r.text("uzup").starts_with("U"); }, Qt::cyan}},
      [](const GridRow&) { return QColor(Qt::lightGray); },
      [](const GridRow& r) { return r.text("status_5") != "0"; }));
  open_grid();
  QAbstractItemModel* m = grid.model();
  // Row 6 is record 7: a service item.
  EXPECT_EQ(m->index(6, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::cyan));
  EXPECT_EQ(m->index(5, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::lightGray));
  EXPECT_EQ(m->index(5, 2).data().toString(), "G6");
  EXPECT_TRUE(m->index(5, 1).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(m->index(9, 1).data(Qt::FontRole).isValid());  // record 10: status 0
  EXPECT_EQ(m->index(0, 0).data().toString(), "1");
  EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
}

// A character field's padding is not shown (it made wide names end in an
// ellipsis); what stands before the text stays.
TEST_F(GridTest, TextsAreShownWithoutTheirFieldsPadding) {
  std::vector<GridColumn> cols;
  for (const char* t : {"Świeca zapłonowa                  ", "  [     0]  ", "   "})
    cols.push_back({.header = "x", .compute = [t](const GridRow&) { return Value(t); }});
  grid.set_columns(cols);
  QAbstractItemModel* m = grid.model();
  EXPECT_EQ(m->index(0, 0).data().toString(), QString::fromUtf8("Świeca zapłonowa"));
  EXPECT_EQ(m->index(0, 1).data().toString(), "  [     0]");
  EXPECT_EQ(m->index(0, 2).data().toString(), "");
}

// A column's own background wins over the row's where it gives a colour;
// elsewhere (an invalid colour) the row's stays.
TEST_F(GridTest, AColumnColoursItsCellsOverTheRowColour) {
  grid.set_row_style(first_match({}, [](const GridRow&) { return QColor(Qt::lightGray); }));
  std::vector<GridColumn> cols = catalogue_columns();
  cols[2].background = [](const GridRow& r) {
    return r.text("uzup").starts_with("U") ? QColor() : QColor(Qt::yellow);
  };
  open_grid();
  grid.set_columns(cols);
  QAbstractItemModel* m = grid.model();
  auto colour = [&](int row, int col) {
    return m->index(row, col).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  const struct {
    int row, col;
    QColor want;
  } cases[] = {{5, 2, Qt::yellow},     // the column's
               {5, 1, Qt::lightGray},  // the other columns keep the row's
               {6, 2, Qt::lightGray},  // record 7, a service item: no colour of its own
               {6, 0, Qt::lightGray}};
  for (const auto& c : cases) EXPECT_EQ(colour(c.row, c.col), c.want) << c.row << "," << c.col;
  EXPECT_EQ(rgb_colour(230 + 231 * 256 + 232 * 65536), QColor(230, 231, 232));
  EXPECT_FALSE(rgb_colour(-1).isValid());
}

TEST_F(GridTest, EnterAndRightClickReportTheirRows) {
  open_grid();
  qint64 activated = -1, right = -2;
  QObject::connect(&grid, &GridView::row_activated, [&](qint64 p) { activated = p; });
  QObject::connect(&grid, &GridView::right_clicked, [&](qint64 p) { right = p; });
  grid.go_to_row(3);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(activated, 3);
  QRect row2 = grid.visualRect(grid.model()->index(2, 1));
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, row2.center());
  EXPECT_EQ(right, 2);
  EXPECT_EQ(src.current_record(), 4);  // a right click does not move the row
}

TEST_F(GridTest, AShrunkSourceIsCountedAgainOnRefresh) {
  open_grid();
  src.set_rows(3);
  src.go_to_row(2);
  grid.refresh();
  EXPECT_EQ(grid.model()->rowCount(), 3);
  EXPECT_EQ(grid.current_row(), 2);
  grid.set_header(2, "Nazwa towaru");
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Nazwa towaru");
}

}  // namespace
}  // namespace qel::ui
