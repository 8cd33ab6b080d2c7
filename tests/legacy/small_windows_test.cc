// The library's small classes: the about box's lines, the category picker's
// answer, its new category under the first free code, and its refusals
// (a kind with every code taken among them); the document view's totals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "legacy/about_window.h"
#include "legacy/category_codes.h"
#include "legacy/category_picker_window.h"
#include "legacy/document_view.h"
#include "legacy/register_legacy.h"
#include "platform/core/registry.h"
#include "platform/ui/attach.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/ui_testkit.h"
#include "platform/ui/window_class.h"
#include "trade/trade_fixture.h"

namespace qel::legacy {
namespace {

namespace uit = ui::testing;

// Exercises four small windows of the library over the tables of the trade fixture. The picker and
// add_category both work on HIB_DEK, where codes are numbered separately within each kind. The
// picker takes its kind from the variable tp and hands its choice back through glob_ variables, so
// tests set those first and read them after the window closes. Several tests also look a window up
// in the registry under its class name, which needs register_legacy from SetUp.
class SmallWindows : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    register_legacy(cx_.registry());
    dialogs_ = &ui::attach_scripted(cx_);
  }
  // Writes a category straight to the table, bypassing the picker and its search for a free code.
  // The row added last stays the current one, and the picker opens on it.
  void category(const char* kind, int code, const char* name) {
    ASSERT_TRUE(s().append_blank("HIB_DEK"));
    ASSERT_TRUE(s().replace(
        "HIB_DEK", {{"symbol", Value(kind)}, {"kod", Value(code)}, {"nazwa", Value(name)}}));
  }
  ui::ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(SmallWindows, TheAboutBoxShowsTheProgramAndItsAuthors) {
  // The box's texts come from these variables, so they are set before it is built.
  cx_.vars->set("ap_name", Value("Tarmel-QEL"));
  cx_.vars->set("ap_ver", Value("v.2.72e"));
  cx_.vars->set("ap_ver_data", Value("2023.03.14"));
  cx_.vars->set("aut1", Value("Zespół QEL"));
  AboutForm f(cx_);
  EXPECT_EQ(f.windowTitle(), "Form2");
  EXPECT_EQ(uit::child<QLabel>(&f, "Label6")->text(), "Tarmel-QEL");
  EXPECT_EQ(uit::child<QLabel>(&f, "Label7")->text(), "v.2.72e");
  EXPECT_EQ(uit::child<QLabel>(&f, "Label8")->text(), "2023.03.14");
  EXPECT_EQ(uit::child<QLabel>(&f, "Label1")->text(), QString::fromUtf8("Zespół QEL"));
  EXPECT_NE(ui::find_window_class(cx_.registry(), "test_struc"), nullptr);
}

// Codes 1, 2 and 4 of PW are taken, so the first new one fills the gap at 3. That one is stored,
// so the next is 5. RW has only 3 and MM has nothing, and both begin at 1.
TEST_F(SmallWindows, ANewCategoryTakesTheFirstFreeCodeOfItsKind) {
  category("PW", 1, "Produkcja");
  category("PW", 2, "Zwrot");
  category("PW", 4, "Inne");
  category("RW", 3, "Zużycie");
  struct Case {
    const char* kind;
    int code;
  } cases[] = {{"PW", 3}, {"PW", 5}, {"RW", 1}, {"MM", 1}};
  for (const Case& c : cases) {
    const auto code = add_category(cx_, c.kind, "Nowa");
    ASSERT_TRUE(code) << c.kind;
    EXPECT_EQ(*code, c.code) << c.kind;
  }
  // The new row is left as the current one; the last kind added was MM.
  EXPECT_EQ(trade::txt(s(), "HIB_DEK", "symbol"), "MM");
}

TEST_F(SmallWindows, ThePickerAnswersTheRowAndSavesOnlyWithAFirstName) {
  category("RW", 7, "Zużycie własne");  // the current row
  cx_.vars->set("tp", Value("RW"));
  // Asked before the picker stores anything, since the same question afterwards would give a later
  // code.
  const std::optional<int> next = free_category_code(cx_, "RW");
  ASSERT_TRUE(next);
  cx_.vars->set("glob_odb", Value(0));
  // An old value the answer has to wipe: a category has no such number, and the variable must end
  // up empty.
  cx_.vars->set("glob_nip", Value("stale"));
  {
    CategoryPickerForm f(cx_);
    uit::show_active(&f);
    EXPECT_EQ(uit::child<ui::TextBox>(&f, "pole_kod")->value(), "7");
    // Only a further name line filled: nothing stored.
    QTest::mouseClick(uit::child<QPushButton>(&f, "bt_new"), Qt::LeftButton);
    // Saving is possible once a new category has been started.
    EXPECT_TRUE(uit::child<QPushButton>(&f, "bt_save")->isEnabled());
    auto* second = uit::child<ui::TextBox>(&f, "pole_nazwa_2");
    second->setFocus();
    uit::type_text(second, "drugi wiersz");
    const auto before = s().reccount("HIB_DEK");
    QTest::mouseClick(uit::child<QPushButton>(&f, "bt_save"), Qt::LeftButton);
    EXPECT_EQ(dialogs_->last().text, "Nie założyłem, za mało danych");
    // Counted as well as read from the message, to prove that the refusal left no blank row
    // behind. The code box goes back to 7, the row shown before.
    EXPECT_EQ(s().reccount("HIB_DEK"), before);
    EXPECT_EQ(uit::child<ui::TextBox>(&f, "pole_kod")->value(), "7");
    auto* grid = uit::child<ui::GridView>(&f, "Grid1");
    // Lets queued events run, so that a focus change posted by the save has happened before it is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), grid) << "a refused save";
    // A first line: stored under the first free code of RW.
    QTest::mouseClick(uit::child<QPushButton>(&f, "bt_new"), Qt::LeftButton);
    auto* first = uit::child<ui::TextBox>(&f, "pole_nazwa_1");
    first->setFocus();
    uit::type_text(first, "Szkody");
    QTest::mouseClick(uit::child<QPushButton>(&f, "bt_save"), Qt::LeftButton);
    EXPECT_EQ(s().reccount("HIB_DEK"), before + 1);
    // The picker now stands on the stored row, so Enter below answers with the new category and
    // not with code 7.
    EXPECT_EQ(uit::child<ui::TextBox>(&f, "pole_kod")->value(), std::to_string(*next));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), grid) << "a stored category";
    // Enter in the grid answers as a double click does.
    QTest::keyClick(grid, Qt::Key_Return);
  }
  // Read after the form's block has ended; the answer outlives the window in the variables.
  EXPECT_EQ(trade::var_num(cx_, "glob_odb"), *next);
  EXPECT_EQ(trade::var_text(cx_, "glob_nazwa_1"), "Szkody");
  EXPECT_EQ(trade::var_text(cx_, "glob_nip"), "");
}

TEST_F(SmallWindows, AKindWithEveryCodeTakenGetsNoNewCategory) {
  // Fills the whole range from 1 to 9999, so the search has to give up instead of returning 10000.
  for (int code = 1; code <= 9999; ++code) category("KP", code, "Zajęta");
  category("KW", 1, "Inna");
  cx_.vars->set("tp", Value("KP"));
  EXPECT_FALSE(free_category_code(cx_, "KP"));
  // A full KP does not affect KW, where only code 1 is taken.
  EXPECT_EQ(free_category_code(cx_, "KW"), 2);
  CategoryPickerForm f(cx_);
  uit::show_active(&f);
  QTest::mouseClick(uit::child<QPushButton>(&f, "bt_new"), Qt::LeftButton);
  auto* first = uit::child<ui::TextBox>(&f, "pole_nazwa_1");
  first->setFocus();
  uit::type_text(first, "Nowa");
  const auto before = s().reccount("HIB_DEK");
  QTest::mouseClick(uit::child<QPushButton>(&f, "bt_save"), Qt::LeftButton);
  EXPECT_EQ(s().reccount("HIB_DEK"), before);
  EXPECT_EQ(dialogs_->last().text,
            "Wszystkie kody tego rodzaju są zajęte - nie założyłem nowej kategorii");
  // After this refusal the button is off again, so the same entry cannot be sent a second time.
  EXPECT_FALSE(uit::child<QPushButton>(&f, "bt_save")->isEnabled());
}

TEST_F(SmallWindows, TheDocumentViewKeepsItsOwnTotals) {
  ASSERT_TRUE(
      s().create_cursor("ROB", {{"ILOSC", 'N', 10, 3}, {"CENAR", 'N', 12, 3}, {"VAT", 'N', 3, 0}}));
  // Totals of a sales document, set to a value that none of the cases produces. If the view wrote
  // its sums to these variables, the checks in the loop would show it.
  cx_.vars->set("ff_netto", Value(55.0, 2));
  cx_.vars->set("ff_r23", Value(55.0, 2));
  struct Line {
    double il, cr, vt;
  };
  struct Case {
    std::vector<Line> lines;
    const char *qty, *value, *vat, *gross;
  } cases[] = {
      {{}, "0.00", "0.00", "0.00", "0.00"},
      {{{2, 10.005, 23}, {1, 5, 23}, {3, 1.5, -1}, {1, 4, 8}}, "7.00", "33.51", "6.07", "39.58"}};
  // Nothing empties ROB between the cases, so the empty one has to come first. The second adds
  // 20.01 + 5 + 4.50 + 4 = 33.51. The tax is 23% of 25.01 and 8% of 4, together 6.07; the line
  // with rate -1 adds none. The gross is 39.58.
  for (const Case& c : cases) {
    for (const Line& l : c.lines) {
      ASSERT_TRUE(s().append_blank("ROB"));
      s().replace("ROB",
                  {{"ilosc", Value(l.il, 3)}, {"cenar", Value(l.cr, 3)}, {"vat", Value(l.vt)}});
    }
    DocumentViewForm f(cx_);
    EXPECT_EQ(uit::child<QLabel>(&f, "lab_razem_il")->text().toStdString(), c.qty);
    EXPECT_EQ(uit::child<QLabel>(&f, "lab_razem_war")->text().toStdString(), c.value);
    EXPECT_EQ(uit::child<QLabel>(&f, "lab_vat")->text().toStdString(), c.vat);
    EXPECT_EQ(uit::child<QLabel>(&f, "lab_brutto")->text().toStdString(), c.gross);
    EXPECT_EQ(uit::child<QLabel>(&f, "lab_dok")->text(), "...");
    EXPECT_EQ(trade::var_num(cx_, "ff_netto"), 55) << "the sales document's totals stay";
    EXPECT_EQ(trade::var_num(cx_, "ff_r23"), 55);
  }
  EXPECT_NE(ui::find_window_class(cx_.registry(), "biblioteka.pok_dok"), nullptr);
}

// The picker stands on code 7, but leaving by Escape must not hand it over: the variable keeps the
// 42 it had.
TEST_F(SmallWindows, EscapeLeavesThePickerVariables) {
  category("RW", 7, "Zużycie własne");
  cx_.vars->set("glob_odb", Value(42));
  CategoryPickerForm f(cx_);
  uit::show_active(&f);
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_EQ(trade::var_num(cx_, "glob_odb"), 42);
  EXPECT_NE(ui::find_window_class(cx_.registry(), "biblioteka.get_kat"), nullptr);
}

}  // namespace
}  // namespace qel::legacy
