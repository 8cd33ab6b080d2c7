// The grid over a live store alias: rows in the alias's order and filter,
// the current row as the alias's record both ways, header clicks by tag,
// expression columns and rules, and reading rows without moving the alias.
#include <QHeaderView>

#include "goods_table.h"
#include "platform/interp/interpreter.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "testkit/temp_dir.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

constexpr int kGoods = 60;

class AliasGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::make_goods(dir.path(), kGoods));
    cx.set_data_dir(dir.path());
    run("USE towary");
  }
  void run(const std::string& statement) {
    ASSERT_TRUE(sh.run(statement)) << statement << ": " << cx.errors().last().message;
  }
  store::Session& s() { return *cx.session; }
  // The alias's rows as the store walks them: what the grid must show.
  std::vector<int64_t> walked() {
    std::vector<int64_t> out;
    uint32_t keep = s().recno();
    for (s().go_top(); !s().eof(); s().skip()) out.push_back(s().recno());
    if (keep <= s().reccount()) s().go(keep);
    return out;
  }
  std::vector<int64_t> shown(AliasGridSource& src) {
    std::vector<int64_t> out;
    src.row_count();
    for (int64_t p = 0; int64_t rec = src.record_at(p); ++p) out.push_back(rec);
    return out;
  }
  void open_grid(GridView& grid) {
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.grab();
  }

  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  interp::Interpreter sh{cx};
};

TEST_F(AliasGridTest, RowsAreTheAliasesInItsOrderAndFilter) {
  AliasGridSource src(cx, "towary");
  run("GO 3");
  run("DELETE");
  run("GO 14");
  run("DELETE");
  // Each step changes the order, the filter or what is hidden; the rows
  // the grid walks must be the store's own walk. A list this short is
  // counted exactly as soon as it is asked for.
  for (const char* statement :
       {"SET ORDER TO 0", "SET DELETED OFF", "SET DELETED ON", "SET ORDER TO TAG nazwa",
        "SET ORDER TO TAG uslugi", "SET FILTER TO status_5 = '3'", "SET ORDER TO TAG indeks",
        "SET FILTER TO"}) {
    run(statement);
    const std::vector<int64_t> rows = walked();
    EXPECT_EQ(src.row_count(), static_cast<int64_t>(rows.size())) << statement;
    EXPECT_TRUE(src.count_exact()) << statement;
    EXPECT_EQ(shown(src), rows) << statement;
  }
}

TEST_F(AliasGridTest, ReadingRowsLeavesTheRecordPointer) {
  AliasGridSource src(cx, "TOWARY");
  GridView grid(src);
  grid.set_columns({src.column("indeks", "Indeks"), src.computed("ALLTRIM(nazwa)", "Nazwa")});
  run("GO 7");
  open_grid(grid);
  EXPECT_EQ(grid.model()->index(20, 0).data().toString(), "1021");
  EXPECT_EQ(grid.model()->index(59, 1).data().toString(),
            QString::fromStdString(testing::goods_name(60, kGoods)));
  EXPECT_EQ(s().recno(), 7u);
  EXPECT_EQ(s().field("", "indeks")->number(), 1007);
  EXPECT_GT(src.records_read(), 0);
}

// A screenful read as the grid paints puts the alias's record back once, at
// its end; a table opened meanwhile (the alias's area may have moved) puts
// nothing back rather than into an area that may be gone.
TEST_F(AliasGridTest, AScreenfulPutsTheRecordBackAtItsEnd) {
  AliasGridSource src(cx, "towary");
  const int name = src.expression("ALLTRIM(nazwa)");
  run("GO 7");
  src.row_count();
  for (const bool open_between : {false, true}) {
    SCOPED_TRACE(open_between);
    src.reading_screen(true);
    for (int64_t p = 10; p < 40; ++p)
      EXPECT_EQ(src.value(src.record_at(p), name).text(), testing::goods_name(p + 1, kGoods));
    if (open_between) {
      run("SELECT 0");
      run("USE towary AGAIN ALIAS drugi");
      run("SELECT towary");
    }
    src.reading_screen(false);
    if (!open_between) {
      EXPECT_EQ(s().recno("towary"), 7u);
    }
    EXPECT_EQ(src.value(src.record_at(3), name).text(), testing::goods_name(4, kGoods));
  }
}

// A table left at its end of file (a line file after its last line was
// posted) shows its rows' computed columns as it shows their fields, and is
// left at its end.
TEST_F(AliasGridTest, ComputedColumnsShowTheirRowsWhileTheAliasIsAtItsEnd) {
  AliasGridSource src(cx, "towary");
  GridView grid(src);
  grid.set_columns({src.column("indeks", "Indeks"), src.computed("ALLTRIM(nazwa)", "Nazwa"),
                    src.computed("indeks * 2", "Dwa")});
  run("GO BOTTOM");
  run("SKIP");
  ASSERT_TRUE(s().eof());
  open_grid(grid);
  for (int row : {0, 20, kGoods - 1}) {
    SCOPED_TRACE(row);
    const int rec = row + 1;
    EXPECT_EQ(grid.model()->index(row, 1).data().toString(),
              QString::fromStdString(testing::goods_name(rec, kGoods)));
    EXPECT_EQ(grid.model()->index(row, 2).data().toString(), QString::number(2 * (1000 + rec)));
  }
  EXPECT_TRUE(s().eof());
}

TEST_F(AliasGridTest, TheCurrentRowIsTheAliasesRecordBothWays) {
  run("SET ORDER TO TAG nazwa");
  AliasGridSource src(cx, "towary");
  GridView grid(src);
  grid.set_columns({src.column("nazwa", "Nazwa", 200)});
  open_grid(grid);
  EXPECT_EQ(grid.current_row(), 56);  // record 1, "Towar 60", is the 57th by name
  run("GO TOP");
  grid.show_current();
  EXPECT_EQ(grid.current_row(), 0);
  ASSERT_TRUE(grid.go_to_row(5));
  EXPECT_EQ(static_cast<int64_t>(s().recno()), walked()[5]);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(static_cast<int64_t>(s().recno()), walked()[6]);
  // The program moves the alias (a seek); the grid follows when told.
  run("SEEK 'TOWAR 41'");
  ASSERT_TRUE(s().cur()->found);
  const uint32_t found = s().recno();
  grid.show_current();
  EXPECT_EQ(src.record_at(grid.current_row()), found);
  EXPECT_EQ(s().recno(), found);
  run("GO BOTTOM");
  grid.show_current();
  EXPECT_EQ(grid.current_row(), kGoods - 1);
  run("SKIP");  // end of file: no current row
  grid.show_current();
  EXPECT_EQ(grid.current_row(), -1);
}

TEST_F(AliasGridTest, HeaderClickOrdersByTheFieldsTag) {
  AliasGridSource src(cx, "towary");
  EXPECT_EQ(src.order_for("indeks"), "INDEKS");
  EXPECT_EQ(src.order_for("nazwa"), "NAZWA");  // the key is UPPER(nazwa)
  EXPECT_EQ(src.order_for("naz"), "");
  EXPECT_EQ(src.order_for("uzup"), "");
  GridView grid(src);
  grid.set_columns({src.column("indeks", "Indeks"), src.column("nazwa", "Nazwa", 200),
                    src.column("uzup", "Uz.")});
  open_grid(grid);
  run("GO 12");
  grid.show_current();
  QHeaderView* h = grid.horizontalHeader();
  auto click = [&](int section) {
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
  };
  click(1);
  EXPECT_EQ(src.order(), "NAZWA");
  EXPECT_EQ(s().recno(), 12u);  // the record stays
  EXPECT_EQ(src.record_at(grid.current_row()), 12);
  click(2);  // no tag: the order stays
  EXPECT_EQ(src.order(), "NAZWA");
  click(0);
  EXPECT_EQ(src.order(), "INDEKS");
  EXPECT_EQ(grid.current_row(), 11);
}

TEST_F(AliasGridTest, ColourAndBoldRulesAreExpressions) {
  run("PUBLIC m_zolty");
  run("m_zolty = 65535");  // RGB(255, 255, 0)
  AliasGridSource src(cx, "towary");
  GridView grid(src);
  grid.set_columns({src.column("indeks", "Indeks")});
  grid.set_row_style(first_match({src.rule("LEFT(uzup, 1) = 'U'", Qt::cyan)},
                                 src.colour("IIF(status_5 = '1', m_zolty, .NULL.)"),
                                 src.condition("status_5 $ '123456789'")));
  open_grid(grid);
  QAbstractItemModel* m = grid.model();
  auto background = [&](int row) { return m->index(row, 0).data(Qt::BackgroundRole); };
  EXPECT_EQ(background(6).value<QBrush>().color(), QColor(Qt::cyan));  // record 7: a service
  EXPECT_EQ(background(0).value<QBrush>().color(), QColor(255, 255, 0));
  EXPECT_FALSE(background(1).isValid());  // the grid's own colour
  EXPECT_TRUE(m->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(m->index(9, 0).data(Qt::FontRole).isValid());  // status 0
  EXPECT_EQ(cx.errors().count(), 0);
}

TEST_F(AliasGridTest, AFailingExpressionIsReportedOnce) {
  AliasGridSource src(cx, "towary");
  GridView grid(src);
  grid.set_columns({src.column("indeks", "Indeks"), src.computed("nazwa + 1", "Zle")});
  open_grid(grid);
  grid.refresh();
  grid.grab();
  EXPECT_EQ(cx.errors().count(), 1);
  EXPECT_EQ(cx.errors().last().number, err::kDataTypeMismatch);
  EXPECT_EQ(grid.model()->index(2, 1).data().toString(), ".NULL.");
  EXPECT_EQ(grid.model()->index(2, 0).data().toString(), "1003");
  cx.errors().clear();
  EXPECT_EQ(src.expression("nazwa +"), -1);  // does not compile: reported, shows nothing
  EXPECT_EQ(cx.errors().count(), 1);
  EXPECT_TRUE(src.value(1, -1).is_null());
}

TEST_F(AliasGridTest, AClosedAliasShowsNoRowsUntilOpenedAgain) {
  AliasGridSource src(cx, "towary");
  GridView grid(src);
  grid.set_columns({src.column("indeks", "Indeks")});
  open_grid(grid);
  run("USE");
  grid.refresh();
  grid.grab();
  EXPECT_EQ(grid.model()->rowCount(), 0);
  EXPECT_EQ(grid.current_row(), -1);
  EXPECT_FALSE(grid.go_to_row(0));
  run("USE towary ORDER TAG nazwa");
  run("GO TOP");
  grid.refresh();
  EXPECT_EQ(grid.model()->rowCount(), kGoods);
  EXPECT_EQ(src.order(), "NAZWA");
  EXPECT_EQ(grid.current_row(), 0);
}

// Moving to a row holds the reads only while it walks: another station
// changes the table right after, and the next move finds its change.
TEST_F(AliasGridTest, AMoveToARowLetsGoOfItsHoldForOtherStations) {
  run("SET ORDER TO TAG nazwa");
  AliasGridSource src(cx, "towary");
  src.row_count();
  ASSERT_TRUE(src.go_to_row(40));
  const uint32_t moved = s().recno();
  EXPECT_EQ(static_cast<int64_t>(moved), walked()[40]);
  s().go(moved);
  Context other_cx{std::make_shared<TestClock>()};
  other_cx.set_data_dir(dir.path());
  interp::Interpreter other{other_cx};
  for (const std::string& st : std::vector<std::string>{
           "USE towary", "GO " + std::to_string(moved), "REPLACE nazwa WITH 'AAA pierwszy'"})
    ASSERT_TRUE(other.run(st)) << st << ": " << other_cx.errors().last().message;
  ASSERT_TRUE(other.run("USE"));
  src.row_count();
  ASSERT_TRUE(src.go_to_row(0));
  EXPECT_EQ(s().recno(), moved);
  EXPECT_EQ(src.current_row(), 0);
  EXPECT_EQ(src.record_at(1), walked()[1]);
}

// More rows than the source keeps read (a walk past a few thousand): each
// row shows its own record and values however many came before it, and a
// refresh reads the ones shown again.
TEST(AliasGridRows, RowsPastTheKeptOnesShowTheirOwnRecords) {
  constexpr int kMany = 5000;
  testkit::TempDir dir;
  ASSERT_TRUE(testing::make_goods(dir.path(), kMany));
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  interp::Interpreter sh{cx};
  ASSERT_TRUE(sh.run("USE towary ORDER TAG indeks"));
  AliasGridSource src(cx, "towary");
  const int ind = src.expression("indeks * 2");
  ASSERT_GE(ind, 0);
  const auto check = [&](int64_t pos) {
    const int64_t rec = src.record_at(pos);
    ASSERT_EQ(rec, pos + 1);
    EXPECT_EQ(src.value(rec, ind).number(), 2 * (1000 + rec)) << pos;
    const std::string name = src.field(rec, "nazwa").text();
    EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1),
              testing::goods_name(static_cast<int>(rec), kMany))
        << pos;
  };
  src.row_count();
  for (int64_t p = 0; p < kMany; ++p) check(p);
  for (int64_t p = kMany; p-- > kMany - 300;) check(p);
  for (int64_t p = 0; p < 40; ++p) check(p);
  const int64_t read = src.records_read();
  src.row_count();
  for (int64_t p = 0; p < 40; ++p) check(p);
  EXPECT_GT(src.records_read(), read);
}

}  // namespace
}  // namespace qel::ui
