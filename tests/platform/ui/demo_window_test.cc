// The demo window driven as a user would: controls found by objectName,
// typed into and clicked; boxes answered by the scripted service. Its grid
// shows a 100,000-record table made through the store, in a tag's order.
#include "demo_window.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>

#include "goods_table.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "testkit/temp_dir.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

using testing::child;
using testing::type_text;

constexpr int kGoods = 100000;

class DemoWindowTest : public ::testing::Test {
 protected:
  // The table is made once; each test opens it in a context of its own.
  static void SetUpTestSuite() {
    goods_ = new testkit::TempDir;
    made_ = testing::make_goods(goods_->path(), kGoods);
  }
  static void TearDownTestSuite() { delete goods_; }

  void SetUp() override {
    ASSERT_TRUE(made_);
    ASSERT_TRUE(testing::show_active(&demo));
  }
  static Context& open_goods(Context& cx) {
    cx.set_data_dir(goods_->path());
    store::Session& s = store::attach_session(cx);
    if (s.use("towary")) {
      s.set_order(*s.cur(), "NAZWA");
      s.go_top();
    }
    return cx;
  }

  static inline testkit::TempDir* goods_ = nullptr;
  static inline bool made_ = false;
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
  Context cx{clock};
  ScriptedDialogs& dialogs = attach_scripted(open_goods(cx));
  testing::DemoWindow demo{cx};
};

TEST_F(DemoWindowTest, TypingAndSavingGoThroughTheScriptedBoxes) {
  auto* code = child<TextBox>(&demo, "pole_kod");
  code->setFocus();
  type_text(code, QString::fromUtf8("łożysko-6204"));
  EXPECT_EQ(code->text(), QString::fromUtf8("ŁOŻYSKO-62"));  // ten characters wide

  dialogs.answer(Answer::No).answer(Answer::Yes);
  QTest::mouseClick(child<QPushButton>(&demo, "bt_ok"), Qt::LeftButton);
  EXPECT_EQ(demo.saved(), "");
  QTest::mouseClick(child<QPushButton>(&demo, "bt_ok"), Qt::LeftButton);
  EXPECT_EQ(demo.saved(), "ŁOŻYSKO-62");

  ASSERT_EQ(dialogs.shown().size(), 3u);
  EXPECT_EQ(dialogs.shown()[0].text, "Czy zapisać zmiany?");
  EXPECT_EQ(dialogs.shown()[1].answer, Answer::Yes);
  const Shown& done = dialogs.shown()[2];
  EXPECT_EQ(done.text, "Zapisano: ŁOŻYSKO-62");
  EXPECT_EQ(done.title, "Gotowe...");
  EXPECT_EQ(done.timeout_ms, 4000);
  EXPECT_TRUE(done.timed_out);
  EXPECT_EQ(clock->ticks_ms(), 4000);  // the box waited its four seconds on the test clock
}

TEST_F(DemoWindowTest, AnEmptyCodeCannotBeLeft) {
  auto* code = child<TextBox>(&demo, "pole_kod");
  code->setFocus();
  QTest::keyClick(code, Qt::Key_Tab);
  EXPECT_TRUE(code->hasFocus());
  type_text(code, "a");
  QTest::keyClick(code, Qt::Key_Tab);
  EXPECT_TRUE(child<TextBox>(&demo, "pole_haslo")->hasFocus());
}

TEST_F(DemoWindowTest, OptionsPagesGridAndTimerRespond) {
  QTest::mouseClick(child<QRadioButton>(&demo, "Option3"), Qt::LeftButton);
  EXPECT_EQ(child<OptionGroup>(&demo, "opt_ceny")->value(), 3);

  auto* grid = child<GridView>(&demo, "Grid1");
  auto* font = child<QCheckBox>(&demo, "ch_font");
  // On the box itself: the stretched check box is not clickable across its width.
  QTest::mouseClick(font, Qt::LeftButton, {}, QPoint(8, font->height() / 2));
  EXPECT_EQ(grid->font_size(), 12);
  EXPECT_EQ(grid->model()->rowCount(), kGoods);

  auto* pages = child<PageFrame>(&demo, "PageFrame1");
  pages->set_active_page(2);
  EXPECT_FALSE(grid->isVisible());
  pages->set_active_page(1);
  EXPECT_TRUE(grid->isVisible());

  auto* time = child<QLabel>(&demo, "lab_czas");
  EXPECT_EQ(time->text(), "");
  clock->advance(1000);
  EXPECT_EQ(time->text(), "2024.01.15 09:00:01");
}

TEST_F(DemoWindowTest, TheGridOpensAndJumpsToTheEndReadingOnlyAScreenful) {
  auto* grid = child<GridView>(&demo, "Grid1");
  AliasGridSource& src = demo.source();
  grid->grab();
  const int64_t screen =
      grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;
  ASSERT_GT(screen, 5);
  // Each row shown is read once, and the alias's own record read back.
  EXPECT_LE(src.records_read(), 2 * screen + 2);
  auto name = [grid](int row) { return grid->model()->index(row, 1).data().toString().trimmed(); };
  EXPECT_EQ(name(0), "Towar 1");
  EXPECT_EQ(name(1), "Towar 10");

  const int64_t before = src.records_read();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  grid->grab();
  EXPECT_LE(src.records_read() - before, 2 * screen + 2) << "screen " << screen;
  EXPECT_EQ(grid->current_row(), kGoods - 1);
  EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
  // The alias stands on the last name, and the grid shows it as the last row.
  store::Session& s = *cx.session;
  EXPECT_EQ(text::alltrim(s.field("", "nazwa")->text()), "Towar 99999");
  EXPECT_EQ(name(kGoods - 1), "Towar 99999");
  EXPECT_EQ(name(kGoods - 2), "Towar 99998");
  EXPECT_EQ(s.recno(),
            static_cast<uint32_t>(grid->model()->index(kGoods - 1, 0).data().toInt() - 1000));
}

TEST_F(DemoWindowTest, TheScrollBarAndASeekJumpIntoTheMiddleReadingAScreenful) {
  auto* grid = child<GridView>(&demo, "Grid1");
  AliasGridSource& src = demo.source();
  grid->grab();
  const int64_t screen =
      grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;
  QScrollBar* bar = grid->verticalScrollBar();
  int64_t before = src.records_read();
  bar->setValue(bar->maximum() / 2);
  grid->grab();
  EXPECT_LE(src.records_read() - before, 2 * screen + 2);
  // The rows shown follow one another in the tag's order, as the store walks it.
  store::Session& s = *cx.session;
  const int top = grid->rowAt(0);
  ASSERT_GT(top, kGoods / 4);
  const uint32_t keep = s.recno();
  s.go(static_cast<uint32_t>(src.record_at(top)));
  for (int row = top + 1; row < top + screen - 1; ++row) {
    s.skip();
    EXPECT_EQ(src.record_at(row), s.recno()) << row;
  }
  s.go(keep);

  // A seek far from every row shown: the grid finds the record's row.
  s.seek(*s.cur(), Value("TOWAR 7"));
  ASSERT_TRUE(s.cur()->found);
  const uint32_t found = s.recno();
  before = src.records_read();
  grid->show_current();
  grid->grab();
  EXPECT_LE(src.records_read() - before, 4 * RowPositions::kNear + 2 * screen);
  EXPECT_EQ(src.record_at(grid->current_row()), found);
  EXPECT_EQ(s.recno(), found);
}

TEST_F(DemoWindowTest, EscEmptiesTheSearchThenCloses) {
  auto* search = child<HistoryCombo>(&demo, "cb_szukaj");
  search->edit()->setFocus();
  type_text(search->edit(), "abc");
  QTest::keyClick(search->edit(), Qt::Key_Return);
  EXPECT_EQ(search->history(), std::vector<std::string>{"ABC"});
  QTest::keyClick(search->edit(), Qt::Key_Escape);
  EXPECT_EQ(search->value(), "");
  EXPECT_TRUE(demo.isVisible());
  QTest::keyClick(search->edit(), Qt::Key_Escape);
  EXPECT_FALSE(demo.isVisible());
}

}  // namespace
}  // namespace qel::ui
