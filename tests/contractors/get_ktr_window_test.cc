// The picker and browser get_ktr driven through its controls under the
// offscreen platform: results written on a choice and untouched on Esc,
// "OK" on a contractor without names, the document lists and their switch,
// the browser under get_kl_obj with the card on a double click, and the
// quick creation from the panel.
#include "contractors/pickers/get_ktr_window.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "contractors/contractors_fixture.h"
#include "contractors/pickers/document_lists.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "testkit/qt/keyboard.h"

namespace qel::contractors {
namespace {

namespace uit = ui::testing;

using testing::double_click;

// The fixture gives each test two contractors: 12 with its fields filled and 13 with a key name
// but no nazwa_1 to nazwa_3. Search, panel, results and "OK" are all checked against this pair.
class GetKtr : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    customer(12, {{"nazwa", Value("KOWALSKI")},
                  {"nazwa_1", Value("Kowalski")},
                  {"nazwa_2", Value("Jan")},
                  {"nazwa_3", Value("00-950 Warszawa")},
                  {"nip", Value("5260001122")},
                  {"platnik", Value(40)},
                  {"termin", Value(14)},
                  {"forma", Value("P")},
                  {"rabat_2", Value(5.5)},
                  {"prior_1", Value(1)},
                  {"prior_2", Value(3)},
                  {"prior_3", Value(7)},
                  {"info", Value("stały")},
                  {"status", Value("U")}});
    customer(13, {{"nazwa", Value("BEZNAZW")}});
    // These values stand for an earlier choice. A test that expects nothing to be written checks
    // that 77 and "przed" are still there, which an unset variable could not show.
    cx_.vars->set("glob_odb", Value(77));
    cx_.vars->set("glob_nazwa_1", Value("przed"));
  }
  // The text is set in one go, without key presses, and the tests read the panel and the lists
  // straight after this returns. The search therefore has to react to the text change itself and
  // finish before control comes back.
  void type_search(GetKtrWindow& w, const char* text) {
    w.box("pole_seek")->setText(QString::fromUtf8(text));
  }
  double glob(const char* n) { return cx_.vars->get(n).number(); }
  std::string glob_text(const char* n) { return cx_.vars->get(n).text(); }
  // The cast lets the row count be compared with plain int literals without a signed/unsigned
  // mismatch.
  int rows(const char* alias) { return static_cast<int>(count(alias)); }
};

TEST_F(GetKtr, PickerWritesOnAChoiceAndNothingOnEsc) {
  {
    // This window lives in a block of its own, so it is destroyed before the globals are checked
    // and before the second picker is built. A write made while closing or in the destructor would
    // be caught as well.
    GetKtrWindow w(cx_, 1, "O", false);
    w.open_modal();
    EXPECT_EQ(w.windowTitle().toStdString(), "Znajdź odbiorcę");
    type_search(w, "kow");
    EXPECT_EQ(w.box("pole_kod")->value(), "12");
    // The panel text joins a category line and the contractor's info with an empty line between
    // them. With prior_1 to prior_3 at 1, 3 and 7 the expected letters are ACD.
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("pole_info")->toPlainText().toStdString(),
              "Kategoria obrotu: ACD\n\nstały");
    EXPECT_TRUE(w.findChild<QCheckBox*>("ch_unia")->isChecked());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.is_open());
  }
  EXPECT_EQ(glob("glob_odb"), 77);
  EXPECT_EQ(glob_text("glob_nazwa_1"), "przed");

  GetKtrWindow w(cx_, 1, "O", false);
  w.open_modal();
  // The same search field accepts a number: "12" finds by code what "kow" found by the start of
  // the name, whatever its letter case.
  type_search(w, "12");
  w.button("bt_ok")->click();
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(glob("glob_odb"), 12);
  // Trailing blanks are cut before comparing, because text taken from fixed-width fields may
  // arrive padded.
  EXPECT_EQ(text::rtrim(glob_text("glob_nazwa_1")), "Kowalski");
  EXPECT_EQ(text::rtrim(glob_text("glob_nazwa_3")), "00-950 Warszawa");
  EXPECT_EQ(text::rtrim(glob_text("glob_nip")), "5260001122");
  EXPECT_EQ(glob("glob_plt"), 40);
  EXPECT_EQ(glob("glob_termin"), 14);
  EXPECT_EQ(glob_text("glob_forma"), "P");
  // The fixture fills rabat_2 and no other discount field, so the 5.5 can come from nowhere else.
  EXPECT_DOUBLE_EQ(glob("glob_rabat"), 5.5);
}

// "OK" and Enter follow different rules for the same contractor 13: the button refuses it for lack
// of names, while Enter in the grid picks it and closes the window. Keep the two paths apart when
// changing either.
TEST_F(GetKtr, OkWithoutNamesStaysOpenAndWritesNothingWhileEnterPicks) {
  GetKtrWindow w(cx_, 1, "O", false);
  w.open_modal();
  type_search(w, "13");
  w.button("bt_ok")->click();
  EXPECT_TRUE(w.is_open());
  EXPECT_EQ(glob("glob_odb"), 77);
  type_search(w, "nikt taki");  // no contractor current
  w.button("bt_ok")->click();
  EXPECT_TRUE(w.is_open());
  EXPECT_EQ(glob("glob_odb"), 77);
  type_search(w, "13");
  w.grid()->setFocus();
  QTest::keyClick(w.grid(), Qt::Key_Return);
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(glob("glob_odb"), 13);
}

TEST_F(GetKtr, DocumentListsFollowTheContractorAndTheirSwitch) {
  const Date today = clock_->today();
  // An invoice with a partial payment, six days overdue. The full list shows 300 - 100 (zal_kwt) =
  // 200, the unpaid list also takes off zaplacono: 300 - 100 - 50 = 150. The year 4 is printed
  // with two digits, hence "45/04/_01".
  row("FAKT", {{"odbiorca", Value(12)},
               {"faktura", Value(45)},
               {"rok", Value(4)},
               {"opis", Value("_01")},
               {"data", Value(today.plus_days(-20))},
               {"termin", Value(today.plus_days(-6))},
               {"wartosc", Value(300.0)},
               {"zal_kwt", Value(100.0)},
               {"zaplacono", Value(50.0)}});
  // Paid in full, 80 of 80, so it counts among the two documents but not in the unpaid list.
  row("FAKT", {{"odbiorca", Value(12)},
               {"faktura", Value(46)},
               {"rok", Value(24)},
               {"opis", Value("")},
               {"data", Value(today)},
               {"wartosc", Value(80.0)},
               {"zaplacono", Value(80.0)}});
  GetKtrWindow w(cx_, 0, "O", false);
  w.open_modal();
  type_search(w, "12");
  ASSERT_EQ(rows(kAllDocuments), 2);
  ASSERT_EQ(rows(kUnpaid), 1);
  s().go_top(kAllDocuments);
  EXPECT_EQ(text_of(kAllDocuments, "dokument"), "45/04/_01");
  EXPECT_DOUBLE_EQ(trade::num(s(), kAllDocuments, "wartosc"), 200);
  s().go_top(kUnpaid);
  EXPECT_DOUBLE_EQ(trade::num(s(), kUnpaid, "wartosc"), 150);
  EXPECT_EQ(trade::num(s(), kUnpaid, "dni"), 6);

  // Ticking the box stores "N" in glob_refr and empties the lists at once. The search that follows
  // must not fill them again.
  w.findChild<QCheckBox*>("ch_nie_odswiezaj")->click();
  EXPECT_EQ(glob_text("glob_refr"), "N");
  EXPECT_EQ(rows(kAllDocuments), 0);
  type_search(w, "kowal");
  EXPECT_EQ(rows(kAllDocuments), 0);
  w.release();

  // The supplier window opens with the box clear although glob_refr is still "N", and it leaves
  // the variable alone: the customer window built after it comes up ticked.
  GetKtrWindow suppliers(cx_, 0, "D", false);
  EXPECT_FALSE(suppliers.findChild<QCheckBox*>("ch_nie_odswiezaj")->isChecked());
  // isVisibleTo is asked because this window has not been shown; isVisible would be false for
  // every button in it.
  EXPECT_FALSE(suppliers.button("bt_dostawca")->isVisibleTo(&suppliers));
  GetKtrWindow again(cx_, 0, "O", false);
  auto* off = again.findChild<QCheckBox*>("ch_nie_odswiezaj");
  EXPECT_TRUE(off->isChecked());
  off->click();
  EXPECT_EQ(glob_text("glob_refr"), "T");
  type_search(again, "12");
  EXPECT_EQ(rows(kAllDocuments), 2);
}

TEST_F(GetKtr, BrowserStaysUnderItsHandleAndOpensTheCardOnADoubleClick) {
  // The call takes the arguments by non-const reference, so they need a named vector, which the
  // second call below uses again.
  std::vector<Value> args{Value(0), Value("O"), Value("X")};
  ASSERT_TRUE((*cx_.registry().find("get_ktr"))(cx_, args).logical());
  auto* w = qobject_cast<GetKtrWindow*>(cx_.windows->find("get_kl_obj"));
  ASSERT_NE(w, nullptr);
  type_search(*w, "12");
  ASSERT_TRUE(uit::show_active(w));
  // The cell rectangle is read after the window is shown, when the grid has its layout. The click
  // goes to the viewport, since that is the widget which receives an item view's mouse events.
  const QRect cell = w->grid()->visualRect(w->grid()->model()->index(0, 0));
  double_click(w->grid()->viewport(), cell.center());
  ASSERT_EQ(calls_["info_odb"].size(), 1u);
  EXPECT_EQ(calls_["info_odb"][0][0].number(), 12);
  // Unlike the picker, the browser stays open after the double click and leaves the globals as
  // they were.
  EXPECT_TRUE(w->is_open());
  EXPECT_EQ(glob("glob_odb"), 77);
  ASSERT_TRUE(
      (*cx_.registry().find("get_ktr"))(cx_, args).logical());  // brought forward, not a second one
  EXPECT_EQ(cx_.windows->find("get_kl_obj"), w);
  w->release();
}

TEST_F(GetKtr, QuickCreationFromThePanel) {
  GetKtrWindow w(cx_, 1, "O", false);
  w.open_modal();
  w.button("bt_nowy")->click();
  EXPECT_TRUE(w.entry_mode());
  EXPECT_EQ(w.box("pole_kraj")->value(), "PL ");
  w.box("pole_nazwa")->setText(QString::fromUtf8("Żuk"));
  w.box("pole_nazwa_1")->setText(QString::fromUtf8("Żuk i syn"));
  w.box("pole_nip")->setText("123456789");
  // Setting the text moves no focus, so the handler for leaving the field is called directly. Nine
  // characters are one short of ten: the message appears, but the number stays in the box and is
  // saved further down.
  w.nip_opuszczony();
  EXPECT_EQ(dialogs_->last().title, "Minimum 10 znaków");
  EXPECT_EQ(w.box("pole_nip")->value(), "123456789");
  w.findChild<QCheckBox*>("ch_zagranica")->click();
  EXPECT_FALSE(w.findChild<QCheckBox*>("ch_kraj")->isChecked());
  w.button("bt_zapisz")->click();
  EXPECT_FALSE(w.entry_mode());
  // The new contractor gets 1 although 12 and 13 exist, so numbering does not continue from the
  // highest code in use.
  EXPECT_EQ(w.box("pole_kod")->value(), "1");
  // The key name is stored in capitals and without Polish diacritics: "Żuk" becomes "ZUK".
  EXPECT_EQ(text_of("ODB", "nazwa"), "ZUK");
  EXPECT_EQ(text_of("ODB", "status"), "Z");
  EXPECT_EQ(text_of("ODB", "nip"), "123456789");
}

// A short tax number draws its message; the window comes back active when
// the clerk clicks into another field of the entry (the message had taken
// the activation), and what is typed then goes into that field: the entry
// is not refreshed away through the search field.
TEST_F(GetKtr, EntryKeepsItsFieldsWhenTheWindowComesBackActive) {
  namespace kb = qel::testkit;
  // One field already holds the refused "123", the other is still empty, so both continuing a text
  // and starting one are covered.
  const char* const clicked_fields[] = {"pole_nip", "pole_tel_2"};
  for (const char* clicked : clicked_fields) {
    SCOPED_TRACE(clicked);
    GetKtrWindow w(cx_, 0, "O", false);
    w.show();
    QApplication::setActiveWindow(&w);
    w.button("bt_nowy")->click();
    ASSERT_TRUE(w.entry_mode());
    ASSERT_TRUE(kb::type_into(w.box("pole_nazwa"), "Proba"));
    ASSERT_TRUE(kb::type_into(w.box("pole_nip"), "123"));
    // Tab makes the field lose focus the way a clerk would, which runs the length check; the focus
    // is then expected back in pole_nazwa.
    kb::press(Qt::Key_Tab);
    EXPECT_EQ(dialogs_->last().title, "Minimum 10 znaków");
    EXPECT_EQ(QApplication::focusWidget(), w.box("pole_nazwa"));
    // Another window holds the activation, as the message did; the click
    // brings the picker back.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The click arrives while the other window is still active, so the focus is chosen before the
    // picker is activated. Activation then has to keep that field and not move to the search box.
    QTest::mouseClick(w.box(clicked), Qt::LeftButton);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The cursor goes to the end with nothing selected, so "45" is appended and does not replace
    // the text: "123" becomes "12345", the empty field becomes "45".
    w.box(clicked)->end(false);
    kb::type("45");
    EXPECT_TRUE(w.entry_mode());
    EXPECT_EQ(w.box("pole_seek")->value(), "");
    EXPECT_EQ(w.box("pole_nazwa")->value(), "Proba");
    EXPECT_EQ(w.box(clicked)->value(), std::string_view(clicked) == "pole_nip" ? "12345" : "45");
    w.release();
  }
}

}  // namespace
}  // namespace qel::contractors
