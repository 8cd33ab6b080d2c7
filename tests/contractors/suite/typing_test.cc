// The suite pickers' search boxes typed with real keys, one key at a time:
// each keystroke searches, the focus stays in the box for the next key, and
// the box takes no more than it holds.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "contractors/suite/get_kli_window.h"
#include "contractors/suite/get_odb_window.h"
#include "contractors/suite/get_prac_window.h"
#include "contractors/suite/suite_fixture.h"
#include "platform/ui/text_box.h"
#include "testkit/qt/keyboard.h"

namespace qel::contractors::suite {
namespace {

namespace kb = qel::testkit;

class Typing : public testing::SuiteTest {
 protected:
  void SetUp() override {
    SuiteTest::SetUp();
    cx_.vars->set("glob_odb", Value(0));
    cx_.vars->set("glob_ktr", Value(0));
    cx_.vars->set("glob_nazwa_1", Value(""));
  }
};

TEST_F(Typing, SuitePickerSearchesAtEachKeyAndKeepsFifteenCharacters) {
  customer(12, {{"nazwa", Value("KOWALSKI")},
                {"nazwa_1", Value("Kowalski")},
                {"nip", Value("526-000-11-22")},
                {"nip_0", Value(shell::lib::cnv_nip("526-000-11-22"))},
                {"kod_bis", Value("K77")}});
  customer(40, {{"nazwa", Value("ZAKLAD")}, {"nazwa_1", Value("Zakład")}});
  GetKliWindow w(cx_, 1, "O");
  w.open_modal();
  auto shown = [&] { return text::val(w.box("pole_kod")->value()); };
  ui::TextBox* seek = w.box("pole_seek");
  struct Case {
    const char* typed;
    double code;  // 0: past the last record
  } cases[] = {{"40", 40}, {"kow", 12}, {"K77", 12}, {"5260001122", 12}, {"zak", 40}};
  for (const Case& c : cases) {
    ASSERT_TRUE(kb::type_into(seek, c.typed)) << c.typed;
    EXPECT_EQ(seek->value(), c.typed);
    EXPECT_EQ(shown(), c.code) << c.typed;
    EXPECT_EQ(QApplication::focusWidget(), seek) << c.typed;
  }
  // Every key searches: "k" alone already finds the short name.
  ASSERT_TRUE(kb::type_into(seek, "k"));
  EXPECT_EQ(shown(), 12);
  kb::type("x");
  EXPECT_EQ(shown(), 0) << "no short name KX";
  ASSERT_TRUE(kb::type_into(seek, "1234567890123456789"));
  EXPECT_EQ(seek->value(), "123456789012345");
}

TEST_F(Typing, EmployeePickerSearchesAtEachKey) {
  make_staff();
  employee(3, {{"nazwa", Value("NOWAK")}});
  employee(9, {{"nazwa", Value("7-MECHANIK")}});
  employee(7, {{"nazwa", Value("SIODMY")}});
  GetPracWindow w(cx_);
  w.open_modal();
  auto shown = [&] { return text::val(w.box("pole_kod")->value()); };
  ui::TextBox* seek = w.box("pole_seek");
  ASSERT_TRUE(kb::type_into(seek, "7"));
  EXPECT_EQ(shown(), 7) << "the code first";
  ASSERT_TRUE(kb::type_into(seek, "7-m"));
  EXPECT_EQ(shown(), 7) << "its value is still code 7";
  ASSERT_TRUE(kb::type_into(seek, "no"));
  EXPECT_EQ(shown(), 3);
  EXPECT_EQ(QApplication::focusWidget(), seek);
  EXPECT_EQ(seek->value(), "no");
}

// A message of the entry takes the activation; when the picker comes back
// the focus stays in the entry's field, so the clerk's next keys go on
// with the entry instead of searching (which would redraw it away).
TEST_F(Typing, AnEntryKeepsItsFieldWhenThePickerComesBackActive) {
  make_staff();
  struct Case {
    const char* window;
    std::function<std::unique_ptr<ui::Window>()> make;
    const char* field;
  } cases[] = {
      {"get_kli", [&] { return std::make_unique<GetKliWindow>(cx_, 1, "O"); }, "pole_nazwa"},
      {"get_odb", [&] { return std::make_unique<GetOdbWindow>(cx_, 1); }, "pole_nazwa"},
      {"get_prac", [&] { return std::make_unique<GetPracWindow>(cx_); }, "pole_nazwisko"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    std::unique_ptr<ui::Window> w = c.make();
    w->open_modal();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->button("bt_nowy")->click();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->box(c.field));
    kb::type("AB");
    QWidget other;  // as the message box
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.close();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->box(c.field));
    kb::type("C");
    EXPECT_EQ(w->box(c.field)->value(), "ABC");
    EXPECT_EQ(w->box("pole_seek")->value(), "");
    w->release();
  }
}

}  // namespace
}  // namespace qel::contractors::suite
