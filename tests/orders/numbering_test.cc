/*
 * Tests the document counters in NUM_PAR, the order settings saved with them in STD.MEM, and the
 * windows that edit both, together with the window for the order's print texts. A form comes from
 * open_numbering, is changed, and goes back through save_numbering, which checks the right and the
 * kind and asks before lowering a number. Results are read from the counter row, from the settings
 * file or from the next number that get_fnum gives out. Settings are read back from file, because
 * the program's variables alone would not show that anything was saved.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/files.h"
#include "orders/order_numbering.h"
#include "orders/orders_fixture.h"
#include "orders/print_texts.h"
#include "orders/register_orders2.h"
#include "orders/zam_lang_window.h"
#include "orders/zam_num_window.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"
#include "trade/posting/numbering.h"

namespace qel::orders::testing {
namespace {

using ui::Answer;

class NumberingTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
    // Loads the print texts into the program's variables, from which the text window and the
    // checks on dr_zam_tyt read them.
    shell::settings::load_group(cx_, shell::settings::groups::kDrZam);
  }
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  // The counter of `kind` in the NUM_PAR row of `row`; -1 when the row is missing.
  double counter(int row, const std::string& kind) {
    // The index key is the row number as text two characters wide.
    if (!trade::seek_in(s(), "NPR", 1, Value(text::str(row, 2)))) return -1;
    return trade::num(s(), "NPR", "num_" + kind);
  }
  // Goes through the form as a user would, so the row is made if it is missing. The warehouse
  // passed must be one whose kind counts in that row: 0 for orders, the warehouse itself for "WZ".
  void set_counter(int row, const std::string& kind, double n) {
    NumberingForm f = open_numbering(cx_, row, kind);
    if (n < f.number) dialogs_->answer(Answer::Yes);  // a lower number asks first
    f.number = n;
    ASSERT_TRUE(save_numbering(cx_, f));
  }
  // Needed before each case because "ZO" and "ZD" share row 0; the row left by one would hide that
  // the next has to make its own.
  void no_counter_rows() {
    for (uint32_t r = 1; r <= s().reccount("NPR"); ++r) {
      s().go(r, "NPR");
      ASSERT_TRUE(s().delete_record("NPR"));
    }
  }
  // A missing file reads as an empty string, so comparing two readings means something only once
  // the file exists.
  std::string file_bytes(const char* name) {
    std::ifstream in(data::data_file(cx_, name), std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  }
  // The STD.MEM value of a setting, as another station would read it.
  std::string std_on_file(const char* name) {
    // The question mark goes in first, so a setting that the file does not supply cannot pass with
    // its old value. Reading replaces the program's values of the STD group as a side effect.
    trade::set_var(cx_, name, Value("?"));
    shell::settings::read_group(cx_, shell::settings::groups::kStd);
    return trade::var_text(cx_, name);
  }
};

TEST_F(NumberingTest, TheCounterOfAMissingRowShowsZeroAndSavingMakesTheRow) {
  struct Case {
    int mag;
    const char* kind;
    // Orders of both kinds count in row 0 whichever warehouse is active; "WZ" counts in the row of
    // its own warehouse.
    int row;  // the NUM_PAR row that counts the kind
  } cases[] = {{1, "ZO", 0}, {4, "ZD", 0}, {3, "WZ", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    no_counter_rows();
    NumberingForm f = open_numbering(cx_, c.mag, c.kind);
    EXPECT_EQ(f.number, 0);
    f.number = 41;
    ASSERT_TRUE(save_numbering(cx_, f));
    // Looks at the row a mix-up would have made: the warehouse's own row for orders, row 0 for
    // "WZ".
    EXPECT_EQ(counter(c.mag == c.row ? 0 : c.mag, c.kind), -1) << "no other row made";
    EXPECT_EQ(counter(c.row, c.kind), 41);
    EXPECT_EQ(trade::num(s(), "NPR", "magazyn"), c.row);
    EXPECT_EQ(open_numbering(cx_, c.mag, c.kind).number, 41);
    EXPECT_EQ(trade::get_fnum(cx_, c.row, c.kind), 42) << "the next document follows it";
  }
}

TEST_F(NumberingTest, ACounterSetToZeroGivesNumberOneNext) {
  set_counter(0, "ZO", 17);
  // Lowering 17 to 0 raises the question, which set_counter answers with Yes. The counter holds
  // the last number used, so the next is 0 + 1.
  set_counter(0, "ZO", 0);
  EXPECT_EQ(trade::get_fnum(cx_, 0, "ZO"), 1);
}

TEST_F(NumberingTest, ALowerNumberIsSavedOnlyAfterTheQuestion) {
  set_counter(0, "ZD", 120);
  NumberingForm f = open_numbering(cx_, 1, "ZD");
  f.number = 100;
  dialogs_->answer(Answer::No);
  EXPECT_FALSE(save_numbering(cx_, f));
  EXPECT_EQ(counter(0, "ZD"), 120);
  ASSERT_FALSE(dialogs_->shown().empty());
  // The question quotes the stored number, so the user sees what is about to be lowered.
  EXPECT_NE(dialogs_->shown().back().text.find("120"), std::string::npos);
  dialogs_->answer(Answer::Yes);
  EXPECT_TRUE(save_numbering(cx_, f));
  EXPECT_EQ(counter(0, "ZD"), 100);
  f.number = 150;  // a higher number needs no question
  const size_t boxes = dialogs_->shown().size();
  EXPECT_TRUE(save_numbering(cx_, f));
  EXPECT_EQ(dialogs_->shown().size(), boxes);
  EXPECT_EQ(counter(0, "ZD"), 150);
}

TEST_F(NumberingTest, SavingNeedsTheDispatcherRightAndAKnownKind) {
  set_counter(2, "WZ", 5);
  struct Case {
    const char* status;
    const char* kind;
    const char* message;
  } cases[] = {{"AS", "WZ", "Wymagane uprawnienia 'D'-dyspozytor..."},
               {"AS", "ZO", "Wymagane uprawnienia 'D'-dyspozytor..."},
               {"ADS", "FV", "Błędny typ dokumentu..."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    trade::set_var(cx_, "has_status", Value(c.status));
    NumberingForm f = open_numbering(cx_, 2, c.kind);
    // Above the stored 5, so the question about a lower number cannot be what stops the save.
    f.number = 9;
    EXPECT_FALSE(save_numbering(cx_, f));
    EXPECT_EQ(dialogs_->shown().back().text, c.message);
    EXPECT_EQ(ZamNumWindow::open(cx_, 2, c.kind), nullptr) << "the window refuses to open";
  }
  EXPECT_EQ(counter(2, "WZ"), 5);
}

TEST_F(NumberingTest, TheOrderKindsKeepTheirSettingsAndWzWritesNone) {
  set_counter(0, "ZO", 1);  // STD.MEM now exists
  struct Case {
    const char* kind;
    bool prices, codes;
    const char* cen;  // expected std_cen_<x>
    const char* ozn;
  } cases[] = {
      {"ZD", false, false, "T", "T"}, {"ZO", true, false, "N", "T"}, {"ZD", true, true, "N", "N"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each order kind has its own set of settings, told apart by the ending: "_o" for "ZO" and
    // "_d" for "ZD".
    const std::string x = c.kind == std::string("ZO") ? "_o" : "_d";
    NumberingForm f = open_numbering(cx_, 1, c.kind);
    f.uwagi = std::string("Płatne przelewem ") + c.kind;
    f.skip_prices = c.prices;
    f.skip_codes = c.codes;
    ASSERT_TRUE(save_numbering(cx_, f));
    EXPECT_EQ(std_on_file(("std_cen" + x).c_str()), c.cen);
    EXPECT_EQ(std_on_file(("std_ozn" + x).c_str()), c.ozn);
    EXPECT_EQ(std_on_file(("std_zinf" + x).c_str()), f.uwagi);
    const NumberingForm again = open_numbering(cx_, 1, c.kind);
    EXPECT_EQ(again.uwagi, f.uwagi);
    EXPECT_EQ(again.skip_prices, c.prices);
    EXPECT_EQ(again.skip_codes, c.codes);
  }
  // WZ: the boxes are ignored, STD.MEM stays as it was, and values the
  // program held unsaved give way to the file's.
  const std::string before = file_bytes("STD.MEM");
  // A value held only in memory; after the save it must be gone, replaced by the text that the
  // "ZO" case above wrote to the file.
  trade::set_var(cx_, "std_zinf_o", Value("niezapisane"));
  NumberingForm wz = open_numbering(cx_, 1, "WZ");
  EXPECT_EQ(wz.uwagi, "");
  wz.uwagi = "nie do zapisu";
  wz.skip_prices = true;
  wz.number = 8;
  ASSERT_TRUE(save_numbering(cx_, wz));
  EXPECT_EQ(file_bytes("STD.MEM"), before);
  EXPECT_EQ(trade::var_text(cx_, "std_zinf_o"), "Płatne przelewem ZO");
  EXPECT_EQ(counter(1, "WZ"), 8);
}

TEST_F(NumberingTest, TheWindowIsTypedAtTheKeyboard) {
  {
    ZamNumWindow* w = ZamNumWindow::open(cx_, 1, "ZO");
    ASSERT_NE(w, nullptr);
    // open hands back a bare pointer that the test has to delete; the window is gone at the end of
    // the block, before the saved values are checked.
    std::unique_ptr<ZamNumWindow> own(w);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Numeracja zamówień"));
    EXPECT_EQ(w->label("lb_mag")->text(), "Magazyn nr:  1");
    EXPECT_EQ(w->label("lb_typ")->text(), QString::fromUtf8("Ostatnie zam.od odbiorców"));
    ui::TextBox* num = w->box("pole_num");
    EXPECT_EQ(num->value(), "0");
    num->selectAll();
    QTest::keyClicks(num, "12x3456789");  // letters refused, six digits at most
    EXPECT_EQ(num->value(), "123456");
    num->selectAll();
    // The minus sign is refused like the letters, so 42 remains and no negative counter can be
    // typed.
    QTest::keyClicks(num, "-42");
    EXPECT_EQ(num->value(), "42");
    ui::testing::type_text(w->child<QPlainTextEdit>("pole_uwagi"), QString::fromUtf8("Zwłoka"));
    // Space turns this one box over, which is stored as "N"; the price box is not touched and
    // keeps "T".
    QTest::keyClick(w->check("ch_ozn"), Qt::Key_Space);
    QTest::keyClick(w->button("bt_zapisz"), Qt::Key_Space);
    EXPECT_EQ(w->result(), QDialog::Accepted);
  }
  // The window was opened for warehouse 1, but the order counter is saved in row 0.
  EXPECT_EQ(counter(0, "ZO"), 42);
  EXPECT_EQ(std_on_file("std_zinf_o"), "Zwłoka");
  EXPECT_EQ(std_on_file("std_ozn_o"), "N");
  EXPECT_EQ(std_on_file("std_cen_o"), "T");

  // "Język obcy" only for supplier orders; "Rezygnacja" saves nothing.
  for (const char* kind : {"ZO", "ZD", "WZ"}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<ZamNumWindow> w(ZamNumWindow::open(cx_, 1, kind));
    ASSERT_NE(w, nullptr);
    // The window is not shown in the test, so isVisible would be false for any button; isVisibleTo
    // tells whether it would appear together with its window.
    EXPECT_EQ(w->button("bt_jezyk")->isVisibleTo(w.get()), kind == std::string("ZD"));
    w->box("pole_num")->setText("777");
    QTest::keyClick(w->button("bt_rezygnacja"), Qt::Key_Space);
    EXPECT_EQ(w->result(), QDialog::Rejected);
  }
  EXPECT_EQ(counter(0, "ZO"), 42);
}

TEST_F(NumberingTest, TheProceduresOpenTheWindowsWithTheirArguments) {
  for (const char* name : {"zam_num", "zam_lang"})
    EXPECT_NE(cx_.registry().find(name), nullptr) << name;
  // "XX" is no known kind, so the message about a wrong document type shows that the second
  // argument reached the window's check.
  std::vector<Value> args{Value(1), Value("XX")};
  EXPECT_FALSE((*cx_.registry().find("zam_num"))(cx_, args).logical());
  EXPECT_EQ(dialogs_->shown().back().text, "Błędny typ dokumentu...");
}

TEST_F(NumberingTest, ThePrintTextsAreEditedAndWrittenWhole) {
  ASSERT_EQ(print_texts().size(), 35u);
  EXPECT_EQ(trade::var_text(cx_, "dr_zam_tyt"), "ZAMÓWIENIE");
  {
    ZamLangWindow w(cx_);
    EXPECT_EQ(w.box("pole_tyt")->value(), "ZAMÓWIENIE");
    EXPECT_EQ(w.box("pole_0")->value(), "zer");
    w.box("pole_tyt")->clear();
    ui::testing::type_text(w.box("pole_tyt"), QString::fromUtf8("ŻĄDANIE"));
    w.box("pole_5")->clear();
    QTest::keyClicks(w.box("pole_5"), "fve");
    QTest::keyClick(w.button("bt_zapisz"), Qt::Key_Space);
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(trade::var_text(cx_, "dr_zam_tyt"), "ŻĄDANIE") << "in force at once";
  // Empties all the texts in memory, so whatever is found after the next line was read from the
  // file.
  for (const PrintText& t : print_texts()) trade::set_var(cx_, t.name, Value(""));
  ASSERT_TRUE(shell::settings::read_group(cx_, shell::settings::groups::kDrZam));
  EXPECT_EQ(trade::var_text(cx_, "dr_zam_tyt"), "ŻĄDANIE");
  EXPECT_EQ(trade::var_text(cx_, "dr_zam_5"), "fve");
  // This text was not edited, yet it comes back from the file: saving writes the whole set, not
  // only the two changed fields.
  EXPECT_EQ(trade::var_text(cx_, "dr_zam_podpis"), "Podpis zamawiającego");
  {
    ZamLangWindow w(cx_);
    w.box("pole_tyt")->setText("inne");
    // Leaving by this button drops the typed text, and the variable keeps the title saved before.
    QTest::keyClick(w.button("bt_rezygnacja"), Qt::Key_Space);
  }
  EXPECT_EQ(trade::var_text(cx_, "dr_zam_tyt"), "ŻĄDANIE");
}

}  // namespace
}  // namespace qel::orders::testing
