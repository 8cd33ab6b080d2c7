// The command console and its confirmation code, driven through the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/console/com_line_window.h"
#include "data/console/confirm_code.h"
#include "data/data_fixture.h"
#include "data/register_data.h"
#include "platform/text/codepage.h"
#include "shell/settings/installation.h"

namespace qel::data {
namespace {

// Checks the comparison of the confirmation code first, then drives the console window through its
// line edit, buttons and keys. The window asks for the code while it is being constructed, so the
// scripted answers must be queued in dialogs_ beforehand. A statement then leaves traces in
// several places, which the tests read separately: the table on disk, the history text, the
// drop-down list and the tb_line array. Refused or closed, the console leaves no work area in use.
TEST(ConfirmCode, BeginsWithTheCodeLetterCaseIgnored) {
  struct Case {
    const char* typed;
    bool ok;
  };
  for (Case c :
       {Case{"ble ble", true}, Case{"BLE BLE", true}, Case{"Ble Ble i reszta", true},
        Case{" ble ble", false}, Case{"ble bl", false}, Case{"", false}, Case{"bleble", false}})
    EXPECT_EQ(code_matches(c.typed, "ble ble"), c.ok) << c.typed;
  EXPECT_TRUE(code_matches("żółw!", "ŻÓŁW"));
}

// Each test starts with the same three records, priced 1.5, 2.0 and 10.0 for quantities 3, 1 and
// 7; the expected prices below are worked out from these.
class ComLine : public testing::DataTest {
 protected:
  ComLine() {
    register_data(cx_.registry());
    make_table("TOWARY.DBF", {{"NAZWA", 'C', 10}, {"ILOSC", 'N', 5}, {"CENA", 'N', 8, 2}},
               {{Value("gwoździe"), Value(3), Value(1.5)},
                {Value("śruby"), Value(1), Value(2.0)},
                {Value("łańcuch"), Value(7), Value(10.0)}});
  }
  void open_something() {
    store::UseOptions uo;
    // An area far from the first, so that an empty list of used areas afterwards shows that
    // closing reached beyond area 1.
    uo.area = 40;
    ASSERT_TRUE(cx_.session->use("TOWARY", uo));
  }
  // Sets the whole line at once and clicks, bypassing the keyboard; tests about keys do not use
  // it. The button is found by its object name, so renaming it in the window breaks this helper.
  void type_and_run(ComLineWindow& w, const QString& line) {
    w.input()->lineEdit()->setText(line);
    QTest::mouseClick(w.findChild<QPushButton*>("bt_wykonaj"), Qt::LeftButton);
  }
  // Opens the table a second time from disk, so it sees what was really written and not what the
  // console's own area holds. The prices come in record order, and a table that does not open
  // gives an empty list.
  std::vector<double> prices() {
    std::vector<double> out;
    auto t = store::Table::open(dir_ / "TOWARY.DBF", store::OpenMode::Shared, cx_.errors());
    for (uint32_t r = 1; t && r <= t->record_count(); ++r) {
      t->read(r);
      out.push_back(t->get(2).number());
    }
    return out;
  }
};

TEST_F(ComLine, AWrongCodeShowsNoInputAndClosesTheData) {
  open_something();
  // Two wrong answers and a cancel make three questions. The second one fails because of its
  // leading blank.
  dialogs_->reply("ble").reply(" ble ble").cancel();
  ComLineWindow w(cx_);
  EXPECT_FALSE(w.confirmed());
  EXPECT_EQ(cx_.session->used_areas().size(), 0u) << "closed all the same";
  ASSERT_EQ(dialogs_->shown().size(), 3u) << "a wrong code asks again, without a word";
  EXPECT_EQ(dialogs_->shown()[0].title, "Obsługa wiersza polecenia");
  EXPECT_TRUE(dialogs_->shown()[0].masked);
  EXPECT_FALSE(cx_.vars->get("glob_tak").logical());
  EXPECT_FALSE(w.input()->isEnabled());
  w.show();
  // Closing happens through the event loop after show(), so the test waits for it instead of
  // checking at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 2000)) << "gone when shown";
  type_and_run(w, "USE towary");
  EXPECT_EQ(cx_.session->used_areas().size(), 0u) << "nothing can be executed";
}

TEST_F(ComLine, RunsStatementsOnARealTable) {
  dialogs_->reply("BLE BLE");
  ComLineWindow w(cx_);
  ASSERT_TRUE(w.confirmed());
  EXPECT_TRUE(cx_.vars->get("glob_tak").logical());
  EXPECT_EQ(w.windowTitle().toStdString(), "Wiersz poleceń");
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  w.show();
  // Lets the pending show events run before visibility is checked.
  QApplication::processEvents();
  ASSERT_TRUE(w.isVisible());

  type_and_run(w, "USE towary");
  type_and_run(w, "REPLACE cena WITH cena * 2 FOR ilosc > 2");
  type_and_run(w, "LIST nazwa, cena");
  // The condition picks quantities 3 and 7: 1.5 becomes 3.0 and 10.0 becomes 20.0, while the
  // record with quantity 1 keeps 2.0.
  EXPECT_EQ(prices(), (std::vector<double>{3.0, 2.0, 20.0}));
  std::string history = w.history()->toPlainText().toStdString();
  // The line breaks around a statement demand that it stands on a line of its own in the history.
  // The other parts come from the listing and show letters outside ASCII and the two decimals of
  // the price.
  for (const char* part : {"\nUSE towary\n", "\nREPLACE cena WITH cena * 2 FOR ilosc > 2\n",
                           "\nLIST nazwa, cena\n", "gwoździe", "łańcuch", "20.00"})
    EXPECT_NE(history.find(part), std::string::npos) << part << " in:\n" << history;

  ASSERT_EQ(w.input()->count(), 3);
  EXPECT_EQ(w.input()->itemText(0).toStdString(), "USE towary");
  EXPECT_EQ(w.input()->itemText(2).toStdString(), "LIST nazwa, cena");
  const vars::Array* lines = cx_.vars->array("tb_line");
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 3u);
  // The array counts from 1 and the drop-down from 0, so item 1 here is item 0 there.
  EXPECT_EQ(lines->item(1)->text(), "USE towary");
  EXPECT_EQ(lines->item(3)->text(), "LIST nazwa, cena");

  EXPECT_EQ(cx_.session->area_of("TOWARY"), 1);
  QTest::mouseClick(w.findChild<QPushButton*>("bt_end"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(cx_.session->used_areas().size(), 0u) << "closing closes all databases";
}

TEST_F(ComLine, EnterRunsAndEscCloses) {
  dialogs_->reply("ble ble");
  ComLineWindow w(cx_);
  w.show();
  QApplication::setActiveWindow(&w);
  // Without an active window the focus check and the keys below would not be reliable.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
  w.input()->lineEdit()->setText("USE towary EXCLUSIVE");
  QTest::keyClick(w.input()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(cx_.session->area_of("TOWARY"), 1);
  // An editable combo box and its inner line edit can each report the focus, so either is
  // accepted.
  EXPECT_TRUE(w.input()->hasFocus() || w.input()->lineEdit()->hasFocus());
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(cx_.session->used_areas().size(), 0u);
}

TEST_F(ComLine, OneEnterRunsTheStatementOnce) {
  dialogs_->reply("ble ble");
  ComLineWindow w(cx_);
  w.show();
  type_and_run(w, "USE towary");
  // Adding 1 makes a second execution visible: 1.5 must become 2.5, and run twice it would be 3.5.
  // The list and the array are checked too, as a line could be stored twice without running twice.
  w.input()->lineEdit()->setText("REPLACE ALL cena WITH cena + 1");
  QTest::keyClick(w.input()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(prices(), (std::vector<double>{2.5, 3.0, 11.0}));
  EXPECT_EQ(w.input()->count(), 2);
  EXPECT_EQ(cx_.vars->array("tb_line")->size(), 2u);
}

TEST_F(ComLine, TheNextStatementTypedReplacesTheLastOne) {
  dialogs_->reply("ble ble");
  ComLineWindow w(cx_);
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
  for (const char* line : {"USE towary", "? RECCOUNT() + 40"}) {
    // Typed key by key, not set as text: if the previous statement were neither cleared nor
    // selected, the new letters would join on to it and the line would be wrong.
    QTest::keyClicks(w.input()->lineEdit(), line);
    QTest::keyClick(w.input()->lineEdit(), Qt::Key_Return);
  }
  EXPECT_EQ(w.input()->itemText(1).toStdString(), "? RECCOUNT() + 40");
  // Three records plus 40 give 43, a number that the statement itself does not contain, so it must
  // be the result.
  EXPECT_NE(w.history()->toPlainText().toStdString().find("\n43\n"), std::string::npos)
      << w.history()->toPlainText().toStdString();
}

TEST_F(ComLine, AFailingStatementIsShownAndTheProgramGoesOn) {
  dialogs_->reply("ble ble");
  ComLineWindow w(cx_);
  w.show();
  // Errors are counted from here, so the three failing statements must add exactly 3 whatever
  // happened before.
  int before = cx_.errors().count();
  type_and_run(w, "USE nie_ma_takiej");
  EXPECT_TRUE(cx_.vars->get("rep_this").logical()) << "the handler's own reaction to error 1";
  type_and_run(w, "ZROB COS");
  type_and_run(w, "? (1");
  EXPECT_EQ(cx_.errors().count(), before + 3);
  EXPECT_EQ(cx_.errors().last().number, err::kSyntax);
  const std::string history = w.history()->toPlainText().toStdString();
  // Each failure must appear in the history under its own number: a missing file, an unknown
  // command and a syntax error.
  for (int n : {err::kFileNotFound, err::kUnknownCommand, err::kSyntax})
    EXPECT_NE(history.find("Błąd nr " + std::to_string(n) + ": "), std::string::npos) << history;
  EXPECT_EQ(ends_, 0) << "a typing error does not end the program";
  EXPECT_TRUE(runtime(cx_).handler_on);
  EXPECT_EQ(dialogs_->shown().size(), 1u) << "the code asked, no fatal box";
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.input()->count(), 3) << "the console goes on";

  // After three failures a correct statement must still work and take the first area.
  type_and_run(w, "USE towary");
  EXPECT_EQ(cx_.session->area_of("TOWARY"), 1);
}

TEST_F(ComLine, TheCodeIsTheInstallationsSetting) {
  cx_.vars->declare("line_kod_wp", Value("tajne"));
  EXPECT_EQ(console_code(cx_), "tajne");
  // With a setting in place the usual code is refused like any wrong one, which is why two
  // questions are expected.
  dialogs_->reply("ble ble").reply("Tajne");
  ComLineWindow w(cx_);
  EXPECT_TRUE(w.confirmed());
  EXPECT_EQ(dialogs_->shown().size(), 2u);
}

TEST_F(ComLine, TheInstallationFileNamesTheCode) {
  testkit::write_file(dir_ / "qel.ini", "line_kod_wp = \"Otwórz się\"\n");
  auto inst = shell::settings::read_installation(dir_ / "qel.ini");
  ASSERT_TRUE(inst);
  shell::settings::declare_installation(cx_, *inst);
  EXPECT_EQ(console_code(cx_), "Otwórz się");
  testkit::write_file(dir_ / "qel.ini", "line_adr1 = \"Firma\"\n");
  // The second file does not name a code. Declaring it must replace the value taken from the
  // first, not leave it standing.
  shell::settings::declare_installation(cx_, *shell::settings::read_installation(dir_ / "qel.ini"));
  EXPECT_EQ(console_code(cx_), "ble ble") << "the code the system is delivered with";
}

TEST_F(ComLine, CommLineClosesTheDataBeforeAndAfter) {
  open_something();
  // The cancelled question brings comm_line back without a console, yet the area opened before it
  // must be closed.
  dialogs_->cancel();
  comm_line(cx_);
  EXPECT_EQ(cx_.session->used_areas().size(), 0u);

  open_something();
  dialogs_->reply("ble ble");
  // comm_line does not return while its modal window is open, so the typing has to be scheduled
  // beforehand and runs inside the window's event loop.
  QTimer::singleShot(100, [this] {
    if (auto* w = dynamic_cast<ComLineWindow*>(QApplication::activeModalWidget())) {
      type_and_run(*w, "USE towary");
      // Ends the modal loop; without it comm_line would keep waiting.
      w->reject();
    }
  });
  comm_line(cx_);
  // One stored line proves that the timer found the window. Had it not, the areas alone would look
  // the same.
  EXPECT_EQ(cx_.vars->array("tb_line")->size(), 1u) << "the console was shown";
  EXPECT_EQ(cx_.session->used_areas().size(), 0u);
}

}  // namespace
}  // namespace qel::data
