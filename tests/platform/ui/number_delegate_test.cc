// A number cell typed into as the clerk types: Esc gives the edit up and the
// cell shows its old value; a second Esc is the window's own.
#include "platform/ui/number_delegate.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/window.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

using testing::show_active;
using testing::type_text;

class NumberCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win.set_escape([this] { ++escapes; });
    auto* lay = new QVBoxLayout(&win);
    grid = new QTableWidget(2, 2, &win);
    lay->addWidget(grid);
    grid->setItemDelegateForColumn(1, new NumberDelegate(12, 3, grid));
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) grid->setItem(r, c, new QTableWidgetItem("1.500"));
    ASSERT_TRUE(show_active(&win));
    grid->setFocus();
    grid->setCurrentCell(0, 1);
  }
  QLineEdit* editor() { return grid->findChild<QLineEdit*>(); }
  QWidget* focused() { return QApplication::focusWidget(); }

  Window win;
  QTableWidget* grid = nullptr;
  int escapes = 0;
};

// Whatever was typed, one Esc leaves the cell with its old value and the
// focus in the grid; the window's Esc waits for the next press.
TEST_F(NumberCellTest, OneEscGivesTheEditUpAndTheNextIsTheWindows) {
  struct Case {
    const char* name;
    Qt::Key opens;  // the key that opens the cell
    const char* typed;
  } cases[] = {{"a number typed over", Qt::Key_2, "5"},
               {"a lone minus", Qt::Key_Minus, ""},
               {"a lone point", Qt::Key_Period, ""},
               {"F2 and nothing typed", Qt::Key_F2, ""},
               {"F2 and digits added", Qt::Key_F2, "7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    escapes = 0;
    QTest::keyClick(focused(), c.opens);
    ASSERT_NE(editor(), nullptr);
    ASSERT_TRUE(editor()->isVisible());
    type_text(focused(), c.typed);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(editor() == nullptr || !editor()->isVisible()) << "the cell is still edited";
    EXPECT_EQ(grid->item(0, 1)->text(), "1.500");
    EXPECT_EQ(focused(), grid);
    EXPECT_EQ(escapes, 0);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(escapes, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace qel::ui
