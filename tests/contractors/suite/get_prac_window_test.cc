// The employee picker get_prac driven through its controls under the
// offscreen platform: the code after the highest one for a new employee,
// the search by code or short name, the results of every way of choosing,
// the short name from the surname, and the refusal of too little data.
#include "contractors/suite/get_prac_window.h"

#include <QPushButton>
#include <QTest>

#include "contractors/suite/staff_file.h"
#include "contractors/suite/suite_fixture.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "platform/ui/windowless.h"

namespace qel::contractors::suite {
namespace {

namespace uit = ui::testing;

// Drives the staff picker and its save over an employee file made afresh for the test. Some tests
// call the save directly to check how codes are given; the others go through the window and
// compare its boxes, the stored record and the glob_* results. Those results start at 0 or empty,
// so a code other than 0 means that a choice was made.
class GetPrac : public testing::SuiteTest {
 protected:
  void SetUp() override {
    SuiteTest::SetUp();
    make_staff();
    cx_.vars->set("glob_odb", Value(0));
    cx_.vars->set("glob_ktr", Value(0));
    cx_.vars->set("glob_nazwa_1", Value(""));
  }
  std::unique_ptr<GetPracWindow> open() {
    auto w = std::make_unique<GetPracWindow>(cx_);
    w->open_modal();
    return w;
  }
  // Gives each employee a short name made of "P" and the code, such as "P3", so no short name
  // begins with a digit and could answer a search for a number.
  void staff(std::initializer_list<double> codes) {
    for (double c : codes) employee(c, {{"nazwa", Value("P" + std::to_string(int(c)))}});
  }
  double shown(GetPracWindow& w) { return text::val(w.box("pole_kod")->value()); }
};

TEST_F(GetPrac, NewEmployeeTakesTheCodeAfterTheHighestOneOrTheRecordCount) {
  struct Case {
    std::vector<double> codes;
    int deleted;  // records of code 0 marked deleted beside them
    double code;
  } cases[] = {
      {{}, 0, 1},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 5, 26},
      {{3, 90}, 0, 91},  // a free code below the highest one is never given
  };
  // The new code is one more than the larger of the highest code and the record count. Codes 1 to
  // 20 with 5 deleted records make 25 records, hence 26 and not 21; codes 3 and 90 make only 2
  // records, so 90 decides and gives 91.
  for (const Case& c : cases) {
    // Each case needs an empty file. The record saved by the first case would otherwise raise the
    // count of the second to 26 and its code to 27.
    make_staff();
    for (double code : c.codes) employee(code);
    for (int i = 0; i < c.deleted; ++i) {
      employee(0);
      s().delete_record("PRAC");
    }
    const KliSave saved = prac_save(cx_, "Nowak", "Jan", "NOWAK");
    EXPECT_EQ(saved.saved, Saved::Stored);
    EXPECT_EQ(saved.code, c.code) << c.codes.size() << " codes";
  }
}

TEST_F(GetPrac, TypedDigitsTryTheCodeBeforeTheShortName) {
  staff({3});
  // The short name starts with the digit to be typed, so a 7 can mean either this employee or the
  // code 7. While nobody has that code, the short name answers.
  employee(9, {{"nazwa", Value("7-MECHANIK")}});
  auto w = open();
  w->box("pole_seek")->setText("7");
  EXPECT_EQ(shown(*w), 9) << "no employee 7: the short name";
  EXPECT_TRUE(w->marked("pole_nazwa"));
  EXPECT_FALSE(w->marked("pole_kod"));
  employee(7, {{"nazwa", Value("SIODMY")}});
  // The text has to change for the search to run again, so the box is emptied before the same 7 is
  // typed. Now both employees fit and the code wins.
  w->box("pole_seek")->setText("");
  w->box("pole_seek")->setText("7");
  EXPECT_EQ(shown(*w), 7);
  EXPECT_TRUE(w->marked("pole_kod"));
  EXPECT_FALSE(w->marked("pole_nazwa"));
}

TEST_F(GetPrac, EveryWayOfChoosingWritesTheEmployeeAndGlobKtrWhileRezygnacjaWritesNothing) {
  employee(7, {{"nazwa", Value("NOWAK")},
               {"nazwisko", Value("Nowak")},
               {"imie", Value("Jan")},
               {"kod_poczt", Value("00-950")},
               {"miasto", Value("Warszawa")},
               {"adres", Value("Polna 1")},
               {"nip", Value("5260001122")},
               {"typ_prac", Value("AKT")}});
  employee(8, {{"nazwa", Value("STARY")}, {"typ_prac", Value("OLD")}});
  employee(9, {{"nazwa", Value("INNY")}});
  {
    auto w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "Pracownicy - kartoteka centralna");
    QAbstractItemModel* m = w->grid()->model();
    const QColor colours[] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(227, 228, 232)};
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(m->index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color(), colours[r]);
    EXPECT_EQ(m->index(0, 2).data().toString(), "Jan Nowak");
    EXPECT_EQ(m->index(0, 3).data().toString(), "Warszawa Polna 1");
    w->button("bt_rezygnacja")->click();
    EXPECT_FALSE(w->is_open());
    // The larger of the two variables is checked, so a code left in either one would show up.
    EXPECT_EQ(std::max(glob("glob_ktr"), glob("glob_odb")), 0) << "no employee";
  }
  // A caller's preset larger code loses to the choice on every path.
  for (const char* way : {"OK", "Enter"}) {
    // The preset 50 is larger than the code chosen. If only glob_odb were written, the larger of
    // the two would still be 50, so the choice has to overwrite glob_ktr as well.
    cx_.vars->set("glob_ktr", Value(50));
    auto w = open();
    w->box("pole_seek")->setText("7");
    if (std::string(way) == "OK") {
      w->button("bt_ok")->click();
    } else {
      w->grid()->setFocus();
      QTest::keyClick(w->grid(), Qt::Key_Return);
    }
    EXPECT_FALSE(w->is_open()) << way;
    EXPECT_EQ(glob("glob_odb"), 7) << way;
    EXPECT_EQ(glob("glob_ktr"), 7) << way;
    EXPECT_EQ(glob_text("glob_nazwa_1"), "Nowak");
    EXPECT_EQ(glob_text("glob_nazwa_2"), "Jan");
    EXPECT_EQ(glob_text("glob_nazwa_3"), "00-950 Warszawa");
    EXPECT_EQ(glob_text("glob_nazwa_4"), "Polna 1");
    EXPECT_EQ(glob_text("glob_nip"), "5260001122");
  }
}

TEST_F(GetPrac, NewEmployeeFromTheControlsWithTheShortNameFromTheSurname) {
  staff({1, 2});
  auto w = open();
  QPushButton* zapisz = w->button("bt_zapisz");
  w->button("bt_nowy")->click();
  EXPECT_TRUE(w->entering());
  EXPECT_EQ(w->box("pole_kod")->value(), "0");
  EXPECT_FALSE(w->button("bt_nowy")->isEnabled());
  // Nothing has been entered, so the save is refused, no record is added, and the entry ends;
  // bt_nowy must be pressed again.
  zapisz->click();
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].text, "Nie założyłem, za mało danych");
  EXPECT_EQ(told()[0].title, "Ble...");
  EXPECT_EQ(count("PRAC"), 2u);
  EXPECT_FALSE(w->entering());

  w->button("bt_nowy")->click();
  // The short name is built while the surname is typed: Polish letters become plain capitals, the
  // hyphen stays, and the blank at the end is dropped.
  uit::type_text(w->box("pole_nazwisko"), QString::fromUtf8("Ślęzak-Łoś "));
  EXPECT_EQ(w->box("pole_nazwa")->value(), "SLEZAK-LOS");
  uit::type_text(w->box("pole_imie"), QString::fromUtf8("Żaneta"));
  // A short name changed by hand after the surname is the one stored, put into plain capitals as
  // well; the save doesn't build it from the surname again.
  w->box("pole_nazwa")->setText(QString::fromUtf8("ślęzak ż"));  // changed by hand
  zapisz->click();
  EXPECT_FALSE(w->entering());
  EXPECT_EQ(shown(*w), 3);
  ASSERT_TRUE(at_code("PRAC", 3));
  EXPECT_EQ(text_of("PRAC", "nazwisko"), "Ślęzak-Łoś");
  EXPECT_EQ(text_of("PRAC", "imie"), "Żaneta");
  EXPECT_EQ(text_of("PRAC", "nazwa"), "SLEZAK Z");
  // The new record carries no employment type, so it belongs to the group the list shows in
  // neutral grey.
  EXPECT_EQ(text_of("PRAC", "typ_prac"), "");
}

TEST_F(GetPrac, WithoutADisplayTheProcedureOpensAndClosesWithoutAChoice) {
  staff({4});
  // With no display there is nobody to choose, so the procedure opens, closes and still returns
  // true. The caller learns that nothing was picked from glob_odb staying 0.
  ui::set_windowless(true);
  std::vector<Value> args{Value(1)};
  EXPECT_EQ((*cx_.registry().find("get_prac"))(cx_, args), Value(true));
  ui::set_windowless(false);
  EXPECT_EQ(glob("glob_odb"), 0);
}

}  // namespace
}  // namespace qel::contractors::suite
