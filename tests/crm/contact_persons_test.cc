/*
 * Checks a client's contact persons at three levels: the history text built from the client's
 * tasks, the saving of a person's form, and the window that joins them. Persons are KNTK records
 * tied to a client by kod, and the client's card is in ODB. The window shows the persons through
 * the work cursor kContactWork, which has to exist before it opens. Saves are checked in KNTK
 * itself, because a refused one must leave that table as it was.
 */
#include "crm/contacts/contact_persons.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "crm/contacts/contact_persons_window.h"
#include "crm_fixture.h"
#include "platform/ui/grid_view.h"

namespace qel::crm {
namespace {

class ContactPersonsTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // nazwa_3 holds the postcode and the town in one field, and the window has to split it:
    // "00-950 Warszawa" gives "00-950" and "Warszawa". The two consents differ on purpose: T shows
    // as a ticked box, X as a partly ticked one.
    row("ODB", {{"kod", Value(42)},
                {"nazwa", Value("KOWALSCY")},
                {"nazwa_1", Value("Kowalski")},
                {"nazwa_2", Value("Jan")},
                {"nazwa_3", Value("00-950 Warszawa")},
                {"nazwa_4", Value("ul. Długa 1")},
                {"zgoda", Value("T")},
                {"zgoda_2", Value("X")}});
    row("ODB", {{"kod", Value(43)}, {"nazwa", Value("INNY")}});
  }
  // Adds a person past save_contact and returns the record number. The hobby is a field the form
  // does not have, so a later check can tell whether a correction wipes what it does not show.
  uint32_t person(double client, const char* surname, const char* kind = "O") {
    return row("KNTK", {{"rodzaj", Value(kind)},
                        {"kod", Value(client, 0)},
                        {"nazwisko", Value(surname)},
                        {"hobbys", Value("żeglarstwo")}});
  }
  // K_TMP as the opener makes it: empty, shaped as KNTK.
  void work_list() {
    if (const int a = s().area_of(kContactWork)) s().close(a);
    const int back = s().current();
    // The cursor is made in a free work area, and the area selected before is restored, so the
    // tests go on in the area they were in.
    s().select(0);
    ASSERT_TRUE(s().create_cursor(kContactWork, s().area("KNTK")->table->fields()));
    s().select(back);
  }
  // Inserts at the cursor and clears nothing: to replace a text, select it first.
  static void type(QWidget* box, const QString& text) {
    box->setFocus();
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
};

TEST_F(ContactPersonsTest, HistoryByStatusLatestDueFirst) {
  const Date d1 = *Date::from_ymd(2024, 3, 1), d2 = *Date::from_ymd(2024, 3, 9);
  auto t = [&](const char* st, Date due, const char* tresc) {
    task({{"status", Value(st)},
          {"kontrahent", Value(42)},
          {"termin", Value(due)},
          {"termin_g", Value("09:30")},
          {"pracownik", Value(5)},
          {"kat_opis", Value("kontakt")},
          {"osoba", Value(" Anna ")},
          {"tel_osoba", Value("601")},
          {"klasa_1", Value("A")},
          {"tresc", Value(tresc)},
          {"time_rej", Value(moment(2024, 2, 1, 8, 0, 0))}});
  };
  // The earlier due date is added first, so a history in record order would fail: the task due on
  // 9 March must come before the one due on 1 March.
  t("OLD", d1, "pierwsze");
  t("OLD", d2, "drugie");
  t("NEW", d1, "czeka");
  // A task of client 43 checks that the history takes no other client's records.
  task({{"status", Value("NEW")}, {"kontrahent", Value(43)}, {"tresc", Value("cudze")}});
  const std::string dashes(100, '-');
  const std::string h = client_history(cx_, 42);
  auto block = [&](const char* heading) {
    return std::string("\r") + dashes + "\r" + heading + "\r" + dashes + "\r";
  };
  // The text expected for one task. The category is padded to a fixed width: "kontakt" has 7
  // characters and 43 spaces follow, 50 in all. The person " Anna " comes out trimmed.
  auto one = [](const char* due, const char* tresc) {
    return std::string("Termin: ") + due + " 09:30  dla: (brak kartoteki pracowników)   " +
           "Kategoria: kontakt" + std::string(43, ' ') + "\rOsoba: Anna   tel: 601\rKlasa: A" +
           std::string(18, ' ') + "\r" + tresc + "\r\r\r---------- ----------\r";
  };
  // Tasks to do come before those done, whatever their dates, and the order by due date holds
  // within a section.
  EXPECT_EQ(h, block("ZADANIA DO WYKONANIA") + one("2024.03.01", "czeka") +
                   block("ZADANIA WYKONANE") + one("2024.03.09", "drugie") +
                   one("2024.03.01", "pierwsze"));
  // With nothing to show the headings are left out too, so the text is empty.
  EXPECT_EQ(client_history(cx_, 7), "") << "a client without records";
}

TEST_F(ContactPersonsTest, SavesNewAndCorrectsByRecordNumber) {
  const uint32_t anna = person(42, "Nowak");
  ContactForm f;
  f.nazwisko = "Wiśniewska";
  f.imie = "Ewa";
  f.e_mail = std::string(45, 'e') + "@x.pl12";  // 55 characters
  f.kobieta = true;
  f.pj_dat = *Date::from_ymd(2001, 5, 6);
  // Record number 0 asks for a new person; another number names the record to correct.
  ASSERT_EQ(save_contact(cx_, 42, 0, f), ContactSaved::Done);
  // The new person is appended at the end, so the record count is also its number.
  const uint32_t ewa = s().reccount("KNTK");
  EXPECT_EQ(at(ewa, "rodzaj", "KNTK"), "O");
  EXPECT_EQ(num_at(ewa, "kod", "KNTK"), 42);
  // A text too long for its field is cut and the save still reports Done.
  EXPECT_EQ(at(ewa, "e_mail", "KNTK"), text::left(f.e_mail, 50)) << "cut to the field";
  EXPECT_EQ(at(ewa, "plec", "KNTK"), "K");
  // An unticked box is stored as "N", not left blank.
  EXPECT_EQ(at(ewa, "prezes", "KNTK"), "N");
  EXPECT_FALSE(trade::val(s(), "KNTK", "time_rej").datetime().empty());

  // Another person of the client appears first in the list meanwhile: the
  // correction still goes to its own record.
  person(42, "Adamska");
  ContactForm c = f;
  c.nazwisko = "Zielińska";
  c.prezes = true;
  ASSERT_EQ(save_contact(cx_, 42, anna, c), ContactSaved::Done);
  EXPECT_EQ(at(anna, "nazwisko", "KNTK"), "Zielińska");
  EXPECT_EQ(at(anna, "prezes", "KNTK"), "T");
  EXPECT_EQ(at(anna, "hobbys", "KNTK"), "żeglarstwo") << "fields not shown stay";
  EXPECT_EQ(at(ewa, "nazwisko", "KNTK"), "Wiśniewska");

  // The first two rows have no usable client: code 0, and code 99 without a card. The other three
  // name a valid client but a record that is not one of its contact persons: one of client 43, one
  // of kind D, and number 999, which is past the end of the table.
  struct Refusal {
    double client;
    uint32_t rec;
    ContactSaved r;
    const char* message;
  };
  const uint32_t other = person(43, "Obca");
  const uint32_t supplier = person(42, "Dostawca", "D");
  for (const Refusal& x :
       {Refusal{0, 0, ContactSaved::NoClient, "Brak kodu kartoteki centralnej..."},
        Refusal{99, 0, ContactSaved::NoClient, "Brak kodu kartoteki centralnej..."},
        Refusal{42, other, ContactSaved::NotFound,
                "Mam problem z zapisem, zgłoś ten przypadek autorowi programu... kod-2"},
        Refusal{42, supplier, ContactSaved::NotFound,
                "Mam problem z zapisem, zgłoś ten przypadek autorowi programu... kod-2"},
        Refusal{42, 999, ContactSaved::NotFound,
                "Mam problem z zapisem, zgłoś ten przypadek autorowi programu... kod-2"}}) {
    // The form itself was saved without trouble above, so a refusal can come just from the client
    // or the record number. The count taken before shows that no record is added instead.
    const uint32_t before = s().reccount("KNTK");
    EXPECT_EQ(save_contact(cx_, x.client, x.rec, c), x.r) << x.client << " " << x.rec;
    EXPECT_EQ(contact_message(x.r), x.message);
    EXPECT_EQ(s().reccount("KNTK"), before);
  }
  EXPECT_EQ(at(other, "nazwisko", "KNTK"), "Obca");
  EXPECT_EQ(at(supplier, "nazwisko", "KNTK"), "Dostawca");
}

TEST_F(ContactPersonsTest, WindowStatesTypedAtTheKeyboard) {
  // Gives the history a text to look for after the saves below.
  task({{"status", Value("AKT")}, {"kontrahent", Value(42)}, {"tresc", Value("w toku")}});
  work_list();
  ContactPersonsWindow w(cx_, 42);
  w.open_modal();
  EXPECT_EQ(w.windowTitle().toStdString(), "[42] - KOWALSCY");
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_kod_k")->text().toStdString(), "00-950");
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_miasto_k")->text().toStdString(), "Warszawa");
  EXPECT_EQ(w.findChild<QCheckBox*>("ch_zgoda")->checkState(), Qt::Checked);
  EXPECT_EQ(w.findChild<QCheckBox*>("ch_zgoda_2")->checkState(), Qt::PartiallyChecked);
  auto* nazwisko = w.findChild<QLineEdit*>("pole_nazwisko");
  auto* email = w.findChild<QLineEdit*>("pole_email");
  auto* nowy = w.findChild<QPushButton*>("bt_nowy");
  auto* korekta = w.findChild<QPushButton*>("bt_korekta");
  auto* zapisz = w.findChild<QPushButton*>("bt_zapisz");
  // Puts the three buttons into one string, with a dash for a disabled one: "NK-" means new and
  // correction are open and saving is not.
  auto buttons = [&] {
    return std::string(nowy->isEnabled() ? "N" : "-") + (korekta->isEnabled() ? "K" : "-") +
           (zapisz->isEnabled() ? "Z" : "-");
  };
  EXPECT_EQ(s().reccount(kContactWork), 0u) << "no persons yet";
  EXPECT_EQ(nazwisko->text(), "");
  EXPECT_EQ(buttons(), "NK-");
  EXPECT_TRUE(nazwisko->isReadOnly());

  QTest::keyClick(nowy, Qt::Key_Space);
  EXPECT_EQ(w.state(), ContactPersonsWindow::State::New);
  EXPECT_EQ(buttons(), "--Z");
  EXPECT_TRUE(w.findChild<QCheckBox*>("ch_mezczyzna")->isChecked());
  EXPECT_TRUE(w.findChild<QCheckBox*>("ch_pracownik")->isChecked());
  type(nazwisko, QString::fromUtf8("Łęcka"));
  type(email, QString::fromUtf8("ewa@x.pl"));
  // Space on the second box must also clear the first, which the new state had ticked by default.
  QTest::keyClick(w.findChild<QCheckBox*>("ch_kobieta"), Qt::Key_Space);
  EXPECT_FALSE(w.findChild<QCheckBox*>("ch_mezczyzna")->isChecked()) << "the pair excludes";
  QTest::keyClick(zapisz, Qt::Key_Space);
  EXPECT_EQ(w.state(), ContactPersonsWindow::State::View);
  ASSERT_EQ(s().reccount(kContactWork), 1u);
  EXPECT_EQ(nazwisko->text().toStdString(), "Łęcka");
  EXPECT_EQ(at(s().reccount("KNTK"), "plec", "KNTK"), "K");

  QTest::keyClick(korekta, Qt::Key_Space);
  EXPECT_EQ(w.state(), ContactPersonsWindow::State::Correction);
  EXPECT_FALSE(nazwisko->isReadOnly());
  EXPECT_EQ(nazwisko->text().toStdString(), "Łęcka") << "the shown person to correct";
  // Without the selection the typed address would be added to the old one instead of replacing it.
  email->selectAll();
  type(email, "ewa@y.pl");
  QTest::keyClick(zapisz, Qt::Key_Space);
  EXPECT_EQ(at(s().reccount("KNTK"), "e_mail", "KNTK"), "ewa@y.pl");
  EXPECT_EQ(s().reccount(kContactWork), 1u) << "corrected, not added";
  const std::string h = w.findChild<QPlainTextEdit*>("pole_historia")->toPlainText().toStdString();
  // The first and the last place of the text coincide when it is not repeated, which would show a
  // history appended to itself at a save.
  EXPECT_EQ(h.find("w toku"), h.rfind("w toku")) << "after two saves each record once";

  // A row chosen in the new state drops what was typed.
  QTest::keyClick(nowy, Qt::Key_Space);
  type(nazwisko, "Porzucony");
  // The signal is sent directly in place of a click on the row. The window must leave the new
  // state and show the stored person again.
  emit w.grid()->row_changed(0);
  EXPECT_EQ(w.state(), ContactPersonsWindow::State::View);
  EXPECT_EQ(nazwisko->text().toStdString(), "Łęcka");
  // The count is still 1, so the abandoned surname was not written on the way out.
  EXPECT_EQ(s().reccount("KNTK"), 1u);
}

TEST_F(ContactPersonsTest, ClientNotFoundRefusesTheSave) {
  work_list();
  // Code 99 has no card. The window still opens, with an empty name in its title, and the missing
  // client is reported when the person is saved.
  ContactPersonsWindow w(cx_, 99);
  w.open_modal();
  EXPECT_EQ(w.windowTitle().toStdString(), "[99] - ");
  QTest::keyClick(w.findChild<QPushButton*>("bt_nowy"), Qt::Key_Space);
  type(w.findChild<QLineEdit*>("pole_nazwisko"), "Ktoś");
  QTest::keyClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::Key_Space);
  EXPECT_EQ(dialogs_->last().text, "Brak kodu kartoteki centralnej...");
  // Staying in the new state means the refused save does not throw the user back to viewing.
  EXPECT_EQ(w.state(), ContactPersonsWindow::State::New) << "the state stays";
  EXPECT_EQ(s().reccount("KNTK"), 0u);
}

}  // namespace
}  // namespace qel::crm
