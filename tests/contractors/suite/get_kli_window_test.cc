// The suite contractor picker get_kli driven through its controls under the
// offscreen platform: the search as typed and "szukaj", the choice and the
// completion of a record without names, new codes from FRST.MEM, a new
// customer with its contact person, the tax-number checks, the staff file,
// and the lookups' znajdz_kli showing it.
#include "contractors/suite/get_kli_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "contractors/suite/suite_fixture.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "platform/ui/windowless.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/documents/lookup_pickers.h"

namespace qel::contractors::suite {
namespace {

namespace uit = ui::testing;

// Drives a live picker over a small customer file: the tests seed records, type into pole_seek or
// click the buttons, then check the window's boxes, the stored records and the glob_* variables
// that carry the choice back to the caller. The three customers differ in what they hold, so the
// code shown tells which search path found a record. The glob_* presets act as sentinels: finding
// them unchanged after a cancel shows that nothing was written.
class GetKli : public testing::SuiteTest {
 protected:
  void SetUp() override {
    SuiteTest::SetUp();
    // Customer 12 holds a value for each search path: code, short name, card code, tax number and
    // REGON. Its remarks end in 123 while no customer has code 123, so "szukaj" with 123 must miss
    // the code and find the text.
    customer(12, {{"nazwa", Value("KOWALSKI")},
                  {"nazwa_1", Value("Kowalski")},
                  {"nazwa_2", Value("Jan")},
                  {"nazwa_3", Value("00-950 Warszawa")},
                  {"nazwa_4", Value("Polna 1")},
                  {"nip", Value("526-000-11-22")},
                  {"nip_0", Value(shell::lib::cnv_nip("526-000-11-22"))},
                  {"regon", Value("123456789")},
                  {"kod_bis", Value("K77")},
                  {"platnik", Value(40)},
                  {"termin", Value(14)},
                  {"forma", Value("P")},
                  {"rabat_2", Value(5.5)},
                  {"kod_ceny", Value("3")},
                  {"info", Value("stały klient 123")},
                  {"status", Value("U")},
                  {"vip", Value(-1)}});
    // Customer 13 has a short name but no nazwa_1 to nazwa_4, which is what makes OK open the
    // completion instead of closing. Its user and data_rej stamps are there to be compared after
    // the save.
    customer(13, {{"nazwa", Value("BEZNAZW")},
                  {"nip", Value("777-111-22-33")},
                  {"nip_0", Value(shell::lib::cnv_nip("777-111-22-33"))},
                  {"user", Value("AB")},
                  {"data_rej", Value(*Date::from_ymd(2020, 3, 4))}});
    customer(40, {{"nazwa", Value("ZAKLAD")}, {"nazwa_1", Value("Zakład nr 123")}});
    // None of these values occurs in the seeded customers, so a result written by mistake can't be
    // taken for a preset left alone.
    cx_.vars->set("glob_odb", Value(77));
    cx_.vars->set("glob_nazwa_1", Value("przed"));
    cx_.vars->set("glob_cen", Value("D"));
  }
  // open_modal() comes back with the window still open, so the test can go on driving it. The
  // returned pointer keeps the window alive after it closes, which is what allows is_open() to be
  // asked afterwards.
  std::unique_ptr<GetKliWindow> open(const char* kind = "O") {
    auto w = std::make_unique<GetKliWindow>(cx_, 1, kind);
    w->open_modal();
    return w;
  }
  void type_search(GetKliWindow& w, const char* text) {
    w.box("pole_seek")->setText(QString::fromUtf8(text));
  }
  // A result of 0 stands for no record: the code box gives 0 when a search has run past the end of
  // the file.
  double shown(GetKliWindow& w) { return text::val(w.box("pole_kod")->value()); }
  size_t contacts() { return count("KNTK"); }
};

TEST_F(GetKli, SearchAsTypedTriesCodeNameCardTaxNumberAndRegonInThatOrder) {
  auto w = open();
  struct Case {
    const char* typed;
    double code;         // 0: past the last record
    const char* marked;  // "" none
  } cases[] = {
      {"12abc", 12, "pole_kod"},        // digits first: the code
      {"kow", 12, ""},                  // a short name marks nothing
      {"K77", 12, "pole_nazwa"},        // the client-card code
      {"5260001122", 12, "pole_nip"},   // the normalised tax number
      {"123456789", 12, "pole_regon"},  // REGON/PESEL
      {"40", 40, "pole_kod"},
      {"0zak", 0, ""},  // value 0: no code tried, and no such short name
  };
  // One window serves all the cases, so a search must find its record wherever the previous one
  // stopped. After "40" the list stands on the last customer, and "0zak" must still end at 0
  // instead of keeping 40 on show.
  for (const Case& c : cases) {
    type_search(*w, c.typed);
    EXPECT_EQ(shown(*w), c.code) << c.typed;
    // All four boxes are compared, not just the expected one: a mark left over from the case
    // before fails here, and for an empty expectation none of the four may be marked.
    for (const char* b : {"pole_kod", "pole_nazwa", "pole_nip", "pole_regon"})
      EXPECT_EQ(w->marked(b), std::string(b) == c.marked) << c.typed << " " << b;
  }
  // The details follow the record found.
  type_search(*w, "12");
  EXPECT_EQ(w->box("pole_nazwa_3")->value(), "00-950 Warszawa");
  // Customer 12 was seeded with status "U" and vip -1; the option, the tick and the "!" label are
  // how the window shows these values.
  EXPECT_TRUE(w->findChild<QRadioButton*>("opt_unia")->isChecked());
  EXPECT_TRUE(w->findChild<QCheckBox*>("ch_at")->isChecked());
  EXPECT_EQ(w->findChild<QLabel*>("lbl_vip")->text(), "!");
  EXPECT_NE(w->findChild<QPlainTextEdit*>("pole_info")->toPlainText().indexOf("stały klient 123"),
            -1);
}

TEST_F(GetKli, SzukajTriesTheDigitsAsACodeThenWalksTheTextsAndStartsAgainAfterTheEnd) {
  auto w = open();
  QPushButton* szukaj = w->button("bt_szukaj");
  type_search(*w, "123");
  szukaj->click();
  // No customer has code 123 yet, so the press falls through to the texts and stops at the first
  // record holding 123. The next press goes on from there to 40, whose nazwa_1 is "Zakład nr 123".
  EXPECT_EQ(shown(*w), 12) << "remarks hold 123";
  szukaj->click();
  EXPECT_EQ(shown(*w), 40) << "the next match, after a missed code";
  szukaj->click();
  EXPECT_EQ(shown(*w), 0) << "past the last record";
  szukaj->click();
  // After the walk has run out, one press is spent on resetting it and still shows 0; the press
  // after that starts from the top and finds 12 again.
  EXPECT_EQ(shown(*w), 0) << "this press only arms the next one";
  szukaj->click();
  EXPECT_EQ(shown(*w), 12);
  // The record is added in the middle of a walk that stands on 12. Each press tries the digits as
  // a code first, so the next one jumps to 123; without that it would go on to 40, as the second
  // press did.
  customer(123, {{"nazwa", Value("KOD")}, {"nazwa_1", Value("Sto")}});
  szukaj->click();
  EXPECT_EQ(shown(*w), 123);
}

TEST_F(GetKli, ChoiceWritesTheResultsAndEscLeavesThemAsPreset) {
  {
    // The inner block destroys the first window before the second one opens on the same file and
    // variables.
    auto w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "Znajdź odbiorcę");
    type_search(*w, "12");
    // The search has already moved the list to customer 12, so this shows that moving through
    // records writes no results; only a confirmed choice does.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(glob("glob_odb"), 77);
    EXPECT_EQ(glob_text("glob_nazwa_1"), "przed");
  }
  auto w = open();
  type_search(*w, "12");
  w->button("bt_ok")->click();
  EXPECT_FALSE(w->is_open());
  EXPECT_EQ(glob("glob_odb"), 12);
  EXPECT_EQ(glob_text("glob_nazwa_2"), "Jan");
  EXPECT_EQ(glob_text("glob_nazwa_4"), "Polna 1");
  EXPECT_EQ(glob_text("glob_nip"), "526-000-11-22");
  // Some results take their value from a field with another name: glob_plt from platnik,
  // glob_rabat from rabat_2 and glob_cen from kod_ceny, which here replaces the preset "D" with
  // "3".
  EXPECT_EQ(glob("glob_plt"), 40);
  EXPECT_EQ(glob("glob_termin"), 14);
  EXPECT_EQ(glob_text("glob_forma"), "P");
  EXPECT_DOUBLE_EQ(glob("glob_rabat"), 5.5);
  EXPECT_EQ(glob_text("glob_cen"), "3");
}

TEST_F(GetKli, OkOnARecordWithoutNamesOpensThemAndTheSaveKeepsItsStampsAndAddsNoContact) {
  const size_t contacts_before = contacts();
  const uint32_t records_before = s().reccount("ODB");
  auto w = open();
  type_search(*w, "13");
  // OK on a record without names doesn't close the window. It opens the name and tax-number boxes
  // for completion and holds the results back, so the caller still sees the preset 77.
  w->button("bt_ok")->click();
  ASSERT_TRUE(w->is_open());
  EXPECT_EQ(w->state(), GetKliWindow::State::Completion);
  EXPECT_EQ(glob("glob_odb"), 77) << "no results for a record without names";
  for (const char* b : {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4", "pole_nip"})
    EXPECT_FALSE(w->box(b)->isReadOnly()) << b;
  // Completion is narrower than a new record: the short name stays locked, and bt_nowy stays
  // enabled, while an entry for a new customer disables it.
  EXPECT_TRUE(w->box("pole_nazwa")->isReadOnly());
  EXPECT_TRUE(w->button("bt_zapisz")->isEnabled());
  EXPECT_TRUE(w->button("bt_nowy")->isEnabled());
  uit::type_text(w->box("pole_nazwa_1"), QString::fromUtf8("Beznazwiński"));
  w->box("pole_nazwa_3")->setText("31-000 Kraków");
  // Its own tax number is no duplicate.
  emit w->box("pole_nip")->left();
  EXPECT_TRUE(told().empty());
  w->button("bt_zapisz")->click();
  EXPECT_EQ(w->state(), GetKliWindow::State::Browsing);
  ASSERT_TRUE(at_code("ODB", 13));
  EXPECT_EQ(text_of("ODB", "nazwa_1"), "Beznazwiński");
  EXPECT_EQ(text_of("ODB", "nazwa_3"), "31-000 Kraków");
  EXPECT_EQ(text_of("ODB", "nip"), "777-111-22-33");
  // The completion rewrites record 13 in place. The user and date seeded with it must survive the
  // save, and neither the customer count nor the contact count may grow.
  EXPECT_EQ(text_of("ODB", "user"), "AB");
  EXPECT_EQ(trade::val(s(), "ODB", "data_rej").date(), *Date::from_ymd(2020, 3, 4));
  EXPECT_EQ(s().reccount("ODB"), records_before);
  EXPECT_EQ(contacts(), contacts_before);
  // The same button that opened the completion now closes the window, because the record read back
  // has a name.
  w->button("bt_ok")->click();
  EXPECT_FALSE(w->is_open());
  EXPECT_EQ(glob("glob_odb"), 13);
  EXPECT_EQ(glob_text("glob_nazwa_1"), "Beznazwiński");
}

TEST_F(GetKli, EnterOnARecordWithoutNamesClosesWithBlankNames) {
  customer(14, {{"nazwa", Value("PUSTY")}});
  auto w = open();
  type_search(*w, "14");
  // The key is sent to the grid, whose Enter is a separate way of choosing. Unlike OK it doesn't
  // stop at missing names but hands the record over as it is.
  w->grid()->setFocus();
  QTest::keyClick(w->grid(), Qt::Key_Return);
  EXPECT_FALSE(w->is_open());
  EXPECT_EQ(glob("glob_odb"), 14);
  // The empty text is itself a result: it has replaced the preset "przed", so the names were
  // written, only blank.
  EXPECT_EQ(glob_text("glob_nazwa_1"), "");
}

// New codes through the headless save: the first free code from frst_*.
TEST_F(GetKli, NewCodesStartAtTheFirstCodeSettingAndSkipDeletedOnes) {
  // The last case saves into the staff file, so that file has to exist before the loop reaches it.
  make_staff();
  struct Case {
    const char* kind;
    double first;                 // frst_odb / frst_dst / frst_prc
    std::vector<double> held;     // codes in the file
    std::vector<double> deleted;  // of them, marked deleted
    double code, next;            // the first new record, the second
    double first_after;           // the setting afterwards
  } cases[] = {
      {"O", 1, {}, {}, 1, 2, 2},  // 12, 13 and 40 are held
      {"O", 500, {500, 501}, {}, 502, 503, 503},
      {"O", 600, {600}, {600}, 601, 602, 602},  // a deleted record's code is taken
      {"D", 0, {}, {}, 1, 2, 2},                // an empty file
      {"P", 5, {5}, {}, 6, 7, 5},               // staff never advance frst_prc
  };
  // The search starts at the setting and steps over codes already held. From 500, with 500 and 501
  // held, the saves give 502 and 503, and the setting ends at 503, the last code given and not the
  // next free one. Records pile up from case to case, so the customer cases start at numbers far
  // apart.
  for (const Case& c : cases) {
    const SuiteKind k = suite_kind(c.kind);
    const char* a = suite_alias(k);
    const char* var = c.kind[0] == 'O' ? "frst_odb" : c.kind[0] == 'D' ? "frst_dst" : "frst_prc";
    for (double code : c.held) {
      // The deletion names no record and so acts on the current one, the row just added. It has to
      // come before the next row() call.
      row(a, {{"kod", Value(code, 0)}});
      if (std::find(c.deleted.begin(), c.deleted.end(), code) != c.deleted.end())
        s().delete_record(a);
    }
    cx_.vars->set(var, Value(c.first, 0));
    // The start code goes both into the variable and out to the settings group, so the two agree
    // before the first save.
    shell::settings::write_group(cx_, shell::settings::groups::kFrst);
    KliEntry e;
    e.nazwa = "nowy";
    e.line[0] = "Nowy";
    const KliSave first = kli_save(cx_, k, e);
    ASSERT_EQ(first.saved, Saved::Stored) << c.kind;
    EXPECT_EQ(first.code, c.code) << c.kind << " from " << c.first;
    // The same entry is saved twice on purpose: equal names are no obstacle, and the second record
    // takes the next free code.
    EXPECT_EQ(kli_save(cx_, k, e).code, c.next) << c.kind;
    // The variable is spoiled with -1 before the group is read back, so the value checked can only
    // come from the stored settings. Otherwise the number left in memory would pass even if the
    // save had not written it.
    cx_.vars->set(var, Value(-1));
    shell::settings::read_group(cx_, shell::settings::groups::kFrst);
    EXPECT_EQ(glob(var), c.first_after) << c.kind << ": FRST.MEM";
  }
}

TEST_F(GetKli, NewCustomerFromTheControlsWithItsContactPerson) {
  const size_t contacts_before = contacts();
  // Code 100 is free, so the first code tried is the one given. During the entry the code box
  // shows 0, because the code is assigned only by the save.
  cx_.vars->set("frst_odb", Value(100));
  auto w = open();
  w->button("bt_nowy")->click();
  EXPECT_EQ(w->state(), GetKliWindow::State::NewRecord);
  EXPECT_EQ(w->box("pole_kod")->value(), "0");
  EXPECT_EQ(w->box("pole_kraj")->value(), "PL ");
  EXPECT_EQ(w->findChild<QCheckBox*>("ch_zgoda")->checkState(), Qt::Checked);
  EXPECT_TRUE(w->box("pole_knt_nazwisko")->isVisibleTo(w.get()));
  EXPECT_FALSE(w->button("bt_nowy")->isEnabled());
  // The names are typed key by key here, since typing is what copies them into the contact boxes.
  // Names filled in by the program leave the contact empty, as the buffer and central-file tests
  // show.
  uit::type_text(w->box("pole_nazwa"), QString::fromUtf8("łódź sp"));
  uit::type_text(w->box("pole_nazwa_1"), QString::fromUtf8("Kowalczyk"));
  uit::type_text(w->box("pole_nazwa_2"), QString::fromUtf8("Anna"));
  EXPECT_EQ(w->box("pole_knt_nazwisko")->value(), "Kowalczyk");
  EXPECT_EQ(w->box("pole_knt_imie")->value(), "Anna");
  w->box("pole_knt_telefon")->setText("600100200");
  w->findChild<QCheckBox*>("ch_vip")->click();
  w->findChild<QCheckBox*>("ch_at")->click();
  w->findChild<QCheckBox*>("ch_decydent")->click();
  w->button("bt_zapisz")->click();
  EXPECT_EQ(w->state(), GetKliWindow::State::Browsing);
  EXPECT_EQ(shown(*w), 100);
  ASSERT_TRUE(at_code("ODB", 100));
  EXPECT_EQ(text_of("ODB", "nazwa"), "LODZ SP");
  // Both boxes ticked are stored as 1. Customer 12, seeded with -1, is the other case, shown with
  // ch_at ticked.
  EXPECT_EQ(trade::num(s(), "ODB", "vip"), 1) << "both ticked";
  EXPECT_EQ(text_of("ODB", "kraj"), "PL");
  // From here to forma the test set none of these values itself; they are the defaults a new
  // customer is stored with.
  EXPECT_EQ(text_of("ODB", "status"), "K");
  EXPECT_EQ(text_of("ODB", "zgoda"), "T");
  EXPECT_EQ(text_of("ODB", "zgoda_2"), "N");
  EXPECT_EQ(text_of("ODB", "forma"), "G");
  EXPECT_EQ(text_of("ODB", "user_rej"), "JK");
  EXPECT_EQ(text_of("ODB", "system"), "QEL");
  ASSERT_EQ(contacts(), contacts_before + 1);
  // The count has grown by exactly one, so the last contact record is taken as the new one. Its
  // kod must be 100, the code given during the same save.
  ASSERT_TRUE(s().go_bottom("KNTK"));
  EXPECT_EQ(text_of("KNTK", "rodzaj"), "O");
  EXPECT_EQ(trade::num(s(), "KNTK", "kod"), 100);
  EXPECT_EQ(text_of("KNTK", "nazwisko"), "Kowalczyk");
  EXPECT_EQ(text_of("KNTK", "imie"), "Anna");
  EXPECT_EQ(text_of("KNTK", "komorka"), "600100200");
  EXPECT_EQ(text_of("KNTK", "prezes"), "T");
}

TEST_F(GetKli, BufferFillsTheNamesButNotTheContactAndTooLittleIsRefused) {
  // The buffer is what the glob_nazwa_* variables hold. They are set before the window opens,
  // because the button's state and tooltip are checked right after the opening.
  cx_.vars->set("glob_nazwa_1", Value("Hurt Sp. z o.o."));
  cx_.vars->set("glob_nazwa_3", Value("00-001 Warszawa"));
  const size_t contacts_before = contacts();
  auto w = open();
  QPushButton* bufor = w->button("bt_bufor");
  ASSERT_TRUE(bufor->isEnabled());
  EXPECT_TRUE(bufor->toolTip().startsWith(QString::fromUtf8("Aktualna zawartość bufora: \r\r")));
  bufor->click();
  EXPECT_EQ(w->box("pole_nazwa")->value(), "KOWALSKI") << "nothing while no entry is open";
  w->button("bt_nowy")->click();
  // Saving an empty entry is refused and also ends the entry, so bt_nowy has to be pressed again
  // before the buffer can be used.
  w->button("bt_zapisz")->click();
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].text, "Nie założyłem, za mało danych");
  EXPECT_EQ(told()[0].title, "Ble...");
  EXPECT_EQ(w->state(), GetKliWindow::State::Browsing);
  w->button("bt_nowy")->click();
  bufor->click();
  EXPECT_EQ(w->box("pole_nazwa")->value(), "Hurt Sp. z o.o.");
  EXPECT_EQ(w->box("pole_nazwa_3")->value(), "00-001 Warszawa");
  EXPECT_EQ(w->box("pole_knt_nazwisko")->value(), "");
  w->button("bt_zapisz")->click();
  // A contact is still added when its boxes are empty; it just carries no surname.
  ASSERT_EQ(contacts(), contacts_before + 1);
  ASSERT_TRUE(s().go_bottom("KNTK"));
  EXPECT_EQ(text_of("KNTK", "nazwisko"), "");
}

TEST_F(GetKli, TaxNumberLeftShortOrTakenIsTold) {
  auto w = open();
  w->button("bt_nowy")->click();
  struct Case {
    const char* typed;
    const char* text;
    const char* title;
    const char* kept;
  } cases[] = {
      {"526-000-1", "Jakiś marny ten NIP, popraw...", "Minimum 10 znaków", "526-000-1"},
      {"5260001122", "Wpisz inny NIP albo w ogóle się wycofaj...", "Taki NIP ma już kontrahent: 12",
       ""},
  };
  // The two refusals treat the box differently. "526-000-1" has 9 characters, under the minimum of
  // 10, and stays to be corrected. "5260001122" equals customer 12's number once the dashes are
  // dropped, so the box is emptied and the title names code 12.
  for (const Case& c : cases) {
    w->box("pole_nip")->setText(c.typed);
    const size_t before = told().size();
    // The signal is emitted directly, so the check runs without moving the focus to another
    // control.
    emit w->box("pole_nip")->left();
    ASSERT_EQ(told().size(), before + 1) << c.typed;
    EXPECT_EQ(told().back().text, c.text);
    EXPECT_EQ(told().back().title, c.title);
    EXPECT_EQ(w->box("pole_nip")->value(), c.kept);
  }
  // A closed box shows nothing.
  type_search(*w, "12");
  const size_t before = told().size();
  emit w->box("pole_nip")->left();
  EXPECT_EQ(told().size(), before);
}

TEST_F(GetKli, TakeOverFromTheCentralFileFillsTheEntryOrRefusesAKnownNumber) {
  // Two central records: the first number is unknown to the customer file, the second is customer
  // 12's, so one can be taken over and the other has to be refused.
  for (const char* nip : {"111-222-33-44", "526-000-11-22"})
    row("ODC", {{"nip", Value(nip)},
                {"nip_0", Value(shell::lib::cnv_nip(nip))},
                {"nazwa", Value("CENTRALA")},
                {"nazwa_1", Value("Centrala")},
                {"nazwa_2", Value("S.A.")},
                {"nazwa_3", Value("00-001 Warszawa")},
                {"nazwa_4", Value("Długa 2")},
                {"kod_1", Value(77)},
                {"zalega_1", Value(12.5)}});
  auto w = open();
  auto* info = w->findChild<QPlainTextEdit*>("pole_info");
  w->button("bt_nowy")->click();
  // Typing the full number looks it up in the central file and writes the match into the remarks
  // box: number, names, address, then a line for the branch with its code and amount, where 12.5
  // appears as 12.50.
  uit::type_text(w->box("pole_nip"), "111-222-33-44");
  // The box shows the carriage returns as line breaks; the number as the field holds it.
  EXPECT_EQ(info->toPlainText().toStdString(),
            "NIP: 111-222-33-44 \nCentrala S.A.\n00-001 Warszawa Długa 2\n"
            " - oddz.1 kod: 77  zalega: 12.50 zł\n");
  EXPECT_NE(info->styleSheet().indexOf("255, 255, 0"), -1);
  ASSERT_TRUE(w->button("bt_pobierz")->isVisibleTo(w.get()));
  w->button("bt_pobierz")->click();
  EXPECT_FALSE(w->button("bt_pobierz")->isVisibleTo(w.get()));
  EXPECT_EQ(w->box("pole_nazwa")->value(), "CENTRALA");
  EXPECT_EQ(w->box("pole_nazwa_1")->value(), "Centrala");
  EXPECT_EQ(w->box("pole_nazwa_4")->text(), QString::fromUtf8("Długa 2"));
  EXPECT_EQ(w->box("pole_knt_nazwisko")->value(), "") << "not typed: not copied";
  EXPECT_EQ(w->state(), GetKliWindow::State::NewRecord);

  // Typing adds to what the box holds, so the first number is cleared. The second is typed without
  // dashes and still matches, as the comparison uses the normalised number.
  w->box("pole_nip")->clear();
  uit::type_text(w->box("pole_nip"), "5260001122");
  // The refusal drops the whole entry, including the names taken over from the first number.
  w->button("bt_pobierz")->click();
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].text, "Masz już kontrahenta o takim NIP-ie w kartotece...");
  EXPECT_EQ(told()[0].title, "Przycisk odmawia współpracy");
  EXPECT_EQ(w->state(), GetKliWindow::State::Browsing) << "the entry abandoned";
}

TEST_F(GetKli, StaffFileShowsPersonsColouredByEmploymentAndStoresTheTownApart) {
  make_staff();
  employee(3, {{"nazwa", Value("NOWAK")},
               {"nazwisko", Value("Nowak")},
               {"imie", Value("Piotr")},
               {"kod_poczt", Value("30-001")},
               {"miasto", Value("Kraków")},
               {"adres", Value("Długa 5")},
               {"typ_prac", Value("AKT")}});
  employee(4,
           {{"nazwa", Value("STARY")}, {"nazwisko", Value("Stary")}, {"typ_prac", Value("OLD")}});
  employee(5, {{"nazwa", Value("INNY")}, {"nazwisko", Value("Inny")}});
  cx_.vars->set("frst_prc", Value(1));
  auto w = open("P");
  EXPECT_EQ(w->windowTitle().toStdString(), "Znajdź pracownika");
  EXPECT_FALSE(w->findChild<QWidget*>("wybor")->isVisibleTo(w.get()));
  EXPECT_FALSE(w->findChild<QWidget*>("pole_info")->isVisibleTo(w.get()));
  QAbstractItemModel* m = w->grid()->model();
  // In row order: typ_prac "AKT" is green, "OLD" is red, and an employee without a type gets the
  // neutral grey.
  const QColor colours[] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(227, 228, 232)};
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(m->index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color(), colours[r]) << r;
  EXPECT_EQ(m->index(0, 2).data().toString(), "Piotr Nowak");
  EXPECT_EQ(m->index(0, 3).data().toString(), QString::fromUtf8("Kraków Długa 5"));
  type_search(*w, "3");
  EXPECT_EQ(w->box("pole_nazwa_3")->value(), "30-001 Kraków");

  w->button("bt_nowy")->click();
  uit::type_text(w->box("pole_nazwa"), "kos");
  uit::type_text(w->box("pole_nazwa_1"), QString::fromUtf8("Kos"));
  // Postal code and town share one line in the window but are two fields in the staff file. The
  // save splits "00-950 Warszawa" into "00-950" and "Warszawa", the reverse of the joining checked
  // for employee 3.
  w->box("pole_nazwa_3")->setText(QString::fromUtf8("00-950 Warszawa"));
  w->button("bt_zapisz")->click();
  EXPECT_EQ(shown(*w), 1);
  ASSERT_TRUE(at_code("PRAC", 1));
  EXPECT_EQ(text_of("PRAC", "kod_poczt"), "00-950");
  EXPECT_EQ(text_of("PRAC", "miasto"), "Warszawa");
  EXPECT_EQ(text_of("PRAC", "nazwa"), "KOS");
  // The box may still hold "3" from the earlier search. Emptying it first makes the second "3" a
  // change of text, which is what starts a search.
  type_search(*w, "");
  type_search(*w, "3");
  w->button("bt_ok")->click();
  EXPECT_EQ(glob("glob_odb"), 3);
  EXPECT_EQ(glob_text("glob_nazwa_1"), "Nowak");
  EXPECT_EQ(glob_text("glob_nazwa_2"), "Piotr");
  EXPECT_EQ(glob_text("glob_nazwa_3"), "30-001 Kraków");
  EXPECT_EQ(glob_text("glob_nazwa_4"), "Długa 5");
  EXPECT_EQ(glob_text("glob_cen"), "D") << "staff hand over no price type";
}

// The lookups' picker shows this window by its class name; the user picks in it.
TEST_F(GetKli, ZnajdzKliShowsItAndLeavesTheChoice) {
  uit::ModalGuard guard;
  std::string caption;
  auto pick = [&](const char* typed, bool confirm) {
    // znajdz_kli returns only once the window is closed, so the user's part is queued beforehand
    // and runs in the window's own event loop. The arguments are captured by value because pick()
    // has returned by the time the timer fires.
    QTimer::singleShot(0, [&, typed, confirm] {
      auto* w = qobject_cast<GetKliWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      caption = w->windowTitle().toStdString();
      w->box("pole_seek")->setText(typed);
      if (confirm)
        w->button("bt_ok")->click();
      else
        w->button("bt_rezygnacja")->click();
    });
  };
  pick("12", false);
  trade::znajdz_kli(cx_, "O");
  EXPECT_EQ(caption, "Znajdź odbiorcę");
  EXPECT_EQ(glob("glob_odb"), 77) << "untouched on cancel";
  EXPECT_EQ(glob_text("glob_nazwa_1"), "przed");
  pick("12", true);
  trade::znajdz_kli(cx_, "O");
  EXPECT_EQ(glob("glob_odb"), 12);
  EXPECT_EQ(glob_text("glob_nazwa_1"), "Kowalski");
  EXPECT_EQ(glob_text("glob_nazwa_4"), "Polna 1");
  supplier(8, {{"nazwa", Value("HURT")}, {"nazwa_1", Value("Hurtownia")}});
  pick("8", true);
  trade::znajdz_kli(cx_, "D");
  EXPECT_EQ(caption, "Znajdź dostawcę");
  EXPECT_EQ(glob("glob_odb"), 8);
  // The supplier file must be the selected work area when the lookup returns, as well as the
  // choice being in the variables.
  EXPECT_EQ(s().current(), s().area_of("DST"));
}

// Without a display the procedure runs the opening and closes as Esc would.
TEST_F(GetKli, WithoutADisplayTheProcedureOpensAndClosesWithoutAChoice) {
  ui::set_windowless(true);
  std::vector<Value> args{Value(1), Value("O")};
  EXPECT_EQ(cx_.registry().find("get_kli")->operator()(cx_, args), Value(true));
  // The switch is put back at once, so that tests running later in the same process get their
  // windows again.
  ui::set_windowless(false);
  EXPECT_EQ(glob("glob_odb"), 77);
  EXPECT_EQ(calls_["imp_kov"].size(), 1u) << "the import runs at every opening";
}

}  // namespace
}  // namespace qel::contractors::suite
