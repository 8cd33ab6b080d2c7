/*
 * Exercises the window that shows one CRM record: editing, choosing a contact, deleting, restoring
 * and the survey option. What the user may do depends on has_status, a string of right letters,
 * and for deletion also on who registered the record. The tests click the real buttons and then
 * read the record back with at, so they check what was stored and not just what is shown.
 */
#include "crm/details/details_window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "crm/details/record_details.h"
#include "crm_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/option_group.h"

namespace qel::crm {
namespace {

class DetailsWindowTest : public testing::CrmTest {
 protected:
  // Sends each character as the text of a key event, so letters outside ASCII such as ó arrive
  // intact. It works on line and multi-line boxes alike.
  static void type(QWidget* box, const QString& text) {
    box->setFocus();
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  QPushButton* bt(QWidget* w, const char* n) { return w->findChild<QPushButton*>(n); }
};

TEST_F(DetailsWindowTest, ClickEditStoresCommentsAndStampsThem) {
  const uint32_t r = task({{"status", Value("OLD")},
                           {"user_rej", Value("AB")},
                           {"stamp_upd", Value("20200101000000")},
                           {"osoba", Value("Stara")}});
  DetailsWindow w(cx_, r);
  w.open_modal();
  // The same button starts and ends editing: the first click opens the boxes and the second stores
  // them.
  QTest::mouseClick(bt(&w, "bt_popraw"), Qt::LeftButton);
  ASSERT_TRUE(w.editing());
  // A left click opens the comment while the closing text stays locked; the right click in the
  // next test opens that too.
  EXPECT_TRUE(w.findChild<QPlainTextEdit*>("pole_kon")->isReadOnly());
  EXPECT_FALSE(w.findChild<QPlainTextEdit*>("pole_komentarz")->isReadOnly());
  type(w.findChild<QPlainTextEdit*>("pole_komentarz"),
       QString::fromUtf8("klient zadowolony, ósemka"));
  auto* osoba = w.findChild<QLineEdit*>("pole_osoba");
  EXPECT_FALSE(osoba->isReadOnly());
  // The box accepts typing, but the new name is dropped on storing because this task has no
  // service order behind it.
  osoba->clear();
  type(osoba, "Nowa");
  QTest::mouseClick(bt(&w, "bt_popraw"), Qt::LeftButton);
  EXPECT_FALSE(w.editing());
  EXPECT_EQ(at(r, "komentarz"), "klient zadowolony, ósemka");
  // The stamp is the fixture's clock as digits: 5 March 2024, 10:20:30.
  EXPECT_EQ(at(r, "stamp_upd"), "20240305102030") << "a change is stamped";
  EXPECT_EQ(at(r, "osoba"), "Stara") << "contacts only for a task of a service order";
}

TEST_F(DetailsWindowTest, RightClickEditNeedsRightsOandA) {
  const uint32_t r = task({{"status", Value("OLD")}, {"tresc_kon", Value("k")}});
  cx_.vars->set("has_status", Value("S"));
  DetailsWindow w(cx_, r);
  w.open_modal();
  QTest::mouseClick(bt(&w, "bt_popraw"), Qt::RightButton);
  EXPECT_FALSE(w.editing());
  // Changed while the window is open: the rights are read at the click and not kept from the
  // start.
  cx_.vars->set("has_status", Value("OA"));
  QTest::mouseClick(bt(&w, "bt_popraw"), Qt::RightButton);
  ASSERT_TRUE(w.editing());
  auto* kon = w.findChild<QPlainTextEdit*>("pole_kon");
  EXPECT_FALSE(kon->isReadOnly());
  // Typing starts at the text cursor, so it goes to the end first to append to "k".
  kon->moveCursor(QTextCursor::End);
  type(kon, " i więcej");
  QTest::mouseClick(bt(&w, "bt_popraw"), Qt::RightButton);
  EXPECT_EQ(at(r, "tresc_kon"), "k i więcej");
}

TEST_F(DetailsWindowTest, ContactFromThePickerIsStoredAtOnce) {
  cx_.registry().add("get_ktnt", [](Context& cx, std::vector<Value>&) {
    cx.vars->set("glob_nazwa_1", Value("Kowalski"));
    cx.vars->set("glob_nazwa_2", Value("Jan"));
    cx.vars->set("glob_tel", Value("600 100 200"));
    return Value(true);
  });
  const uint32_t r = task({{"status", Value("NEW")}, {"kontrahent", Value(5)}});
  DetailsWindow w(cx_, r);
  w.open_modal();
  QTest::mouseClick(bt(&w, "bt_ktnt"), Qt::LeftButton);
  EXPECT_EQ(at(r, "osoba"), "Kowalski Jan");
  EXPECT_EQ(at(r, "tel_osoba"), "600 100 200");
  EXPECT_EQ(w.findChild<QPlainTextEdit*>("pole_klient_opis")->toPlainText().toStdString(), "???");
}

TEST_F(DetailsWindowTest, DeletionForTheAuthorOrRightDAndRestoreForD) {
  struct Case {
    const char* author;
    const char* rights;
    bool may;
  };
  // The logged-in user is JK. Being the author is enough without right D, right D is enough for
  // another's record, and a blank author does not count as one's own.
  for (const Case& c : {Case{"JK", "S", true}, Case{"AB", "S", false}, Case{"AB", "D", true},
                        Case{"", "S", false}}) {
    cx_.vars->set("has_status", Value(c.rights));
    const uint32_t r =
        task({{"status", Value("NEW")}, {"kategoria", Value(5)}, {"user_rej", Value(c.author)}});
    EXPECT_EQ(may_delete(cx_, r), c.may) << c.author << " " << c.rights;
    // The answer has to be ready before skasuj runs, because the question is asked within that
    // call.
    dialogs_->answer(ui::Answer::Yes);
    DetailsWindow w(cx_, r);
    w.open_modal();
    EXPECT_EQ(bt(&w, "bt_skasuj")->isEnabled(), c.may);
    // Called directly instead of through the button, so the refusal is checked in the method too
    // and not just in the disabled button.
    w.skasuj();
    EXPECT_EQ(at(r, "status"), c.may ? "DEL" : "NEW") << "a complaint may be deleted here";
    dialogs_->clear();
  }
  const uint32_t del = task({{"status", Value("DEL")}, {"user_del", Value("AB")}});
  cx_.vars->set("has_status", Value("S"));
  {
    // The window lives in its own block, so it is gone before the rights change and the next one
    // opens on the same record.
    DetailsWindow w(cx_, del);
    w.open_modal();
    EXPECT_FALSE(bt(&w, "bt_przywroc")->isVisible());
  }
  cx_.vars->set("has_status", Value("D"));
  DetailsWindow w(cx_, del);
  w.open_modal();
  ASSERT_TRUE(bt(&w, "bt_przywroc")->isVisible());
  QTest::mouseClick(bt(&w, "bt_przywroc"), Qt::LeftButton);
  EXPECT_EQ(at(del, "status"), "NEW");
  // Restoring sets the status back to NEW but keeps the name of the user who deleted the record.
  EXPECT_EQ(at(del, "user_del"), "AB");
}

TEST_F(DetailsWindowTest, SurveyOptionWrittenOnlyWithRightD) {
  const uint32_t r =
      task({{"status", Value("OLD")}, {"kategoria", Value(1)}, {"not_flup", Value("N")}});
  cx_.vars->set("has_status", Value("S"));
  DetailsWindow w(cx_, r);
  w.open_modal();
  auto* csi = w.findChild<ui::OptionGroup*>("opc_csi");
  ASSERT_TRUE(csi->isVisible());
  // A stored N appears as option 1, and clicking option 2 stores T.
  EXPECT_EQ(csi->value(), 1);
  // Without right D the click leaves the record alone, even though the option can be clicked.
  csi->option(3)->click();
  EXPECT_EQ(at(r, "not_flup"), "N");
  cx_.vars->set("has_status", Value("D"));
  csi->option(2)->click();
  EXPECT_EQ(at(r, "not_flup"), "T");
}

}  // namespace
}  // namespace qel::crm
