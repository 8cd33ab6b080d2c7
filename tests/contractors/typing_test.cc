// The contractor picker's and the contracts window's boxes typed with real
// keys: each keystroke searches or looks the name up, and the focus stays in
// the box for the next key.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "contractors/card/info_odb_window.h"
#include "contractors/contractors_fixture.h"
#include "contractors/pickers/get_knot_window.h"
#include "contractors/pickers/get_ktr_window.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "testkit/qt/keyboard.h"

namespace qel::contractors {
namespace {

namespace kb = qel::testkit;

// Two contractors whose codes, short names and tax numbers share no beginning, so each text typed
// in the tests can lead to only one of them.
class Typing : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    // nip_0 holds the number as cnv_nip returns it from the dashed nip. The picker test types
    // 5260001122 without dashes and still reaches code 12.
    customer(12, {{"nazwa", Value("KOWALSKI")},
                  {"nazwa_1", Value("Kowalski")},
                  {"nip", Value("526-000-11-22")},
                  {"nip_0", Value(shell::lib::cnv_nip("526-000-11-22"))},
                  {"kod_bis", Value("K77")}});
    customer(42, {{"nazwa", Value("FIRMA")}, {"nazwa_1", Value("Firma Handel")}});
    cx_.vars->set("glob_odb", Value(0));
  }
};

// The same box takes a code, the beginning of a short name in lower case or a tax number without
// dashes. After each text the panel must show the contractor found, while the box keeps what was
// typed: "fi" finds FIRMA and stays "fi".
TEST_F(Typing, ContractorPickerSearchesAtEachKey) {
  GetKtrWindow w(cx_, 1, "O", false);
  w.open_modal();
  ui::TextBox* seek = w.box("pole_seek");
  struct Case {
    const char* typed;
    const char* code;  // shown in the panel
  } cases[] = {{"42", "42"}, {"kow", "12"}, {"fi", "42"}, {"5260001122", "12"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(kb::type_into(seek, c.typed)) << c.typed;
    EXPECT_EQ(w.box("pole_kod")->value(), c.code) << c.typed;
    EXPECT_EQ(QApplication::focusWidget(), seek) << c.typed;
    EXPECT_EQ(seek->value(), c.typed);
  }
  // The first key already searches.
  ASSERT_TRUE(kb::type_into(seek, "k"));
  EXPECT_EQ(w.box("pole_kod")->value(), "12");
  w.release();
}

TEST_F(Typing, TaxNumberTypedIntoANewContractorIsSoughtInTheCentralFileAtEachKey) {
  // The number is only in ODC and belongs to neither contractor of the fixture, so the name in the
  // info field can come only from the central file.
  row("ODC", {{"nip", Value("111-222-33-44")},
              {"nip_0", Value(shell::lib::cnv_nip("111-222-33-44"))},
              {"nazwa", Value("CENTRALA")},
              {"nazwa_1", Value("Centrala")}});
  GetKtrWindow w(cx_, 0, "O", false);
  w.open_modal();
  w.button("bt_nowy")->click();
  ASSERT_TRUE(w.entry_mode());
  auto* info = w.findChild<QPlainTextEdit*>("ed_kontakty");
  ASSERT_TRUE(kb::type_into(w.box("pole_nip"), "111"));
  EXPECT_NE(info->toPlainText().indexOf("Centrala"), -1) << "the number begins with 111";
  EXPECT_TRUE(w.button("bt_pobierz")->isVisibleTo(&w));
  // The key goes to the box that still has the focus and makes 1119. The Backspace below brings
  // back 111, so the hit and its button must be able to go and return within one entry.
  kb::type("9");
  EXPECT_EQ(info->toPlainText(), "") << "no number begins with 1119";
  EXPECT_FALSE(w.button("bt_pobierz")->isVisibleTo(&w));
  kb::press(Qt::Key_Backspace);
  EXPECT_NE(info->toPlainText().indexOf("Centrala"), -1);
  w.release();
}

TEST_F(Typing, ContractsWindowLooksTheCodeUpAndSearchesAtEachKey) {
  // Both contracts belong to contractor 42 and differ in number and code, so the code at the
  // current KNOT record tells which one a search reached.
  auto contract = [&](double nr, const char* kat) {
    row("KNOT", {{"kontr_nr", Value(nr)},
                 {"kontr_dt", Value(clock_->today())},
                 {"kontr_kat", Value(kat)},
                 {"kontrahent", Value(42)}});
  };
  contract(1, "ABC1234");
  contract(2, "XYZ0001");
  GetKnotWindow w(cx_, 9999, "x");
  w.open_modal();
  // Kept before the first key: the search moves the record in KNOT, but the panel must go on
  // showing what it showed at opening.
  const std::string panel = w.box("pole_kat")->value();
  ui::TextBox* seek = w.box("pole_seek");
  ASSERT_TRUE(kb::type_into(seek, "x"));
  EXPECT_EQ(text_of("KNOT", "kontr_kat"), "XYZ0001");
  EXPECT_EQ(w.box("pole_kat")->value(), panel) << "the search does not reload the panel";
  // Added to the "x" already in the box, this makes XQ. With no such code the table stands at its
  // end, and the next search must find its way back from there.
  kb::type("q");
  EXPECT_TRUE(s().eof("KNOT")) << "no code begins with XQ";
  EXPECT_EQ(QApplication::focusWidget(), seek);
  ASSERT_TRUE(kb::type_into(seek, "ab"));
  EXPECT_EQ(text_of("KNOT", "kontr_kat"), "ABC1234");

  w.button("bt_nowy")->click();
  ASSERT_TRUE(w.editing());
  auto* name = w.findChild<QLabel*>("lbl_ktr_opis");
  // The code passes through 4, 42, 4 and 43, and only 42 is a contractor. The last step checks
  // that the name found for 42 does not stay beside another code.
  ASSERT_TRUE(kb::type_into(w.box("pole_ktr"), "4"));
  EXPECT_NE(name->text().toStdString(), "FIRMA");
  kb::type("2");
  EXPECT_EQ(name->text().toStdString(), "FIRMA");
  kb::press(Qt::Key_Backspace);
  kb::type("3");
  EXPECT_NE(name->text().toStdString(), "FIRMA");
}

// "Rejestruj" of the points take-off follows each key of the amount: enabled
// only for an amount not zero and below the balance of 100.
TEST_F(Typing, PointsTakeOffFollowsEachKeyOfTheAmount) {
  customer(5, {{"nazwa_1", Value("Nowak")}, {"nazwa", Value("NOW")}, {"suma_punkt", Value(100)}});
  cx_.vars->set("has_status", Value("S"));
  InfoOdbWindow w(cx_, 5);
  w.open_modal();
  QPushButton* rejestruj = w.button("bt_rejestruj");
  ui::TextBox* amount = w.box("pole_zdejmij");
  // The amount goes 1, 10, 100, then back to 10, 1 and empty. At 100 it equals the balance and the
  // button goes off; at 10 it comes on again. Empty and a lone minus count as no amount, and the 5
  // typed after the minus enables the button.
  struct Step {
    const char* keys;  // "<" is Backspace
    bool enabled;
  } steps[] = {{"1", true}, {"0", true}, {"0", false}, {"<", true}, {"<", true},
               {"<", false}, {"-", false}, {"5", true}};
  // The steps below send keys without naming a box, so the amount must have the focus first.
  ASSERT_TRUE(kb::focus(amount));
  for (const Step& st : steps) {
    if (*st.keys == '<')
      kb::press(Qt::Key_Backspace);
    else
      kb::type(st.keys);
    EXPECT_EQ(rejestruj->isEnabled(), st.enabled) << "after " << amount->value();
  }
}

}  // namespace
}  // namespace qel::contractors
