// Customer deposits: the tyre lines, new deposits and their numbers and
// stamps, corrections, confirmation and return, the list's searches and
// filter, the export and the deposit document, and the window at the keys.
#include <freexl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../service_fixture.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "service/deposits/dep_mag_window.h"
#include "service/deposits/deposit_register.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::service::testing {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

// Tests deposits at three levels: the functions that build and save a form, the register object
// with its modes, filter and exports, and the Qt window driven by mouse and keys. The fixture
// empties the deposit table, adds customers 55 and 66 and fixes the clock, so numbers and stamps
// are known in advance. Results are read back from the table's current record, which makes the
// record pointer part of many checks. Exported files are opened with outside readers; the helper
// below runs a command and returns what it printed, or an empty text when it could not be started.
std::string run(const std::string& cmd) {
  std::string out;
  // The pointer closes the pipe on leaving; for a null pointer the deleter is not called and the
  // read loop is skipped.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
  return out;
}

class DepositsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    // The stamps are counted from here: 09:15:20 plus the later 60000 ms is the 09:16:20 expected
    // for the second deposit.
    clock_->set(*DateTime::from_parts(2026, 3, 10, 9, 15, 20));
    // Leaves no deposit behind, so the first one saved gets number 1.
    s().scan(*s().area("DPZ"), [&] { return s().delete_record("DPZ"), true; });
    customer(55, "Jan", "Kowalski");
    customer(66, "Anna", "Nowak");
    cx_.vars->set("has_user", Value("JAN"));
  }
  void TearDown() override {
    // Windows work on cx_, so those still open have to go before the base fixture takes the
    // context down.
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  void customer(double kod, const char* n1, const char* n2) {
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace(
        "ODB", {{"kod", Value(kod, 0)}, {"nazwa_1", Value(n1)}, {"nazwa_2", Value(n2)}}));
  }
  // A deposit written as another system would; its record number.
  uint32_t deposit(double num_ewid, double kontrah, const char* status, const char* kod = "",
                   const char* mag = "") {
    // Written straight to the fields, without save_deposit, so there are no acceptance stamps and
    // the number is whatever the test passes.
    EXPECT_TRUE(s().append_blank("DPZ"));
    EXPECT_TRUE(s().replace("DPZ", {{"num_ewid", Value(num_ewid, 0)},
                                    {"kontrah", Value(kontrah, 0)},
                                    {"status", Value(status)},
                                    {"kod_prod", Value(kod)},
                                    {"magazyn", Value(mag)},
                                    {"data", Value(*Date::from_ymd(2026, 1, 2))}}));
    return s().recno("DPZ");
  }
  DepositForm entry(double kontrah) {
    DepositForm f = new_deposit(cx_);
    f.kontrah = kontrah;
    // The result is not looked at: entry(999) is meant to give a form whose customer does not
    // exist.
    bool found = false;
    f.nazwy = customer_lines(cx_, kontrah, found);
    f.nazwa = "Opony zimowe";
    f.ilosc = 4;
    return f;
  }
};

// The stored text is 50 characters of description, 1 for the rim, 3 for the tread set to the right
// and 6 blanks, 60 together. Tread 7 becomes two blanks and a 7; 12 becomes one blank and 12.
TEST_F(DepositsTest, TyreLinesAreStoredInTheirSixtyCharacters) {
  struct Case {
    TyreLine line;
    std::string stored;
  } cases[] = {
      {{"Dunlop 205", "S", 7}, "Dunlop 205" + std::string(40, ' ') + "S  7" + std::string(6, ' ')},
      {{"", "-", 0}, std::string(50, ' ') + "-  0" + std::string(6, ' ')},
      {{std::string(55, 'x'), "A", 12}, std::string(50, 'x') + "A 12" + std::string(6, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tyre_text(c.line), c.stored);
    const TyreLine back = tyre_of(c.stored);
    // A description of 55 characters comes back as its first 50, so the comparison cuts the
    // original in the same way.
    EXPECT_EQ(back.opis, text::rtrim(text::left(c.line.opis, 50)));
    EXPECT_EQ(back.felga, c.line.felga);
    EXPECT_EQ(back.bieznik, c.line.bieznik);
  }
  std::string rim = "-", season = "?";
  std::string rims, seasons;
  for (int i = 0; i < 4; ++i) {
    // The assignment runs first, then the new value is appended, so each pass starts from the rim
    // of the pass before: - to S, A, - and S again.
    rims += rim = next_rim(rim);
    seasons += season = next_season(season);
  }
  EXPECT_EQ(rims, "SA-S");
  // The season starts as ? but does not return to it; after the first step it changes between L
  // and Z.
  EXPECT_EQ(seasons, "LZLZ");
}

TEST_F(DepositsTest, ANewDepositIsNumberedAcceptedAndStampedOnce) {
  ASSERT_EQ(save_deposit(cx_, entry(55), true, ""), DepositSave::Saved);
  // No positioning is needed: after the save the new deposit is the current record.
  EXPECT_EQ(num(s(), "DPZ", "num_ewid"), 1);
  clock_->advance(60000);
  DepositForm f = entry(66);
  f.opony[0] = {"Dunlop 205", "S", 7};
  ASSERT_EQ(save_deposit(cx_, f, true, ""), DepositSave::Saved);
  EXPECT_EQ(num(s(), "DPZ", "num_ewid"), 2);
  EXPECT_EQ(txt(s(), "DPZ", "status"), "A");
  EXPECT_EQ(txt(s(), "DPZ", "rodzaj"), "?");
  EXPECT_EQ(txt(s(), "DPZ", "godz_rej"), "09:16:20");
  // A new deposit is accepted at once, so the acceptance time equals the time of registration.
  EXPECT_EQ(txt(s(), "DPZ", "godz_pot"), txt(s(), "DPZ", "godz_rej"));
  EXPECT_EQ(trade::val(s(), "DPZ", "data_pot").date(), trade::val(s(), "DPZ", "data_rej").date());
  EXPECT_EQ(text::rtrim(txt(s(), "DPZ", "user_pot")), "JAN");
  EXPECT_EQ(text::rtrim(txt(s(), "DPZ", "kontr_naz")), "Anna Nowak");
  EXPECT_EQ(txt(s(), "DPZ", "opis_1"), tyre_text({"Dunlop 205", "S", 7}));
  EXPECT_EQ(text::rtrim(txt(s(), "DPZ", "waluta")), "PLN");
}

TEST_F(DepositsTest, AnUnknownCustomerIsRefusedWithNothingWritten) {
  // Comparing the counts shows that the refusal came before a record was appended.
  const int before = s().reccount("DPZ");
  EXPECT_EQ(save_deposit(cx_, entry(999), true, ""), DepositSave::NoCustomer);
  EXPECT_EQ(last_text(), "Podaj poprawnego kontrahenta");
  EXPECT_EQ(s().reccount("DPZ"), before);
}

// Only a change of the storage place to another one is a move; the
// acceptance date and time stay what they were.
TEST_F(DepositsTest, ACorrectionStampsAMoveOnlyForAnotherStoragePlace) {
  // A1 to A1 with a new lokal is no move, A1 to B2 is one, and an empty place filled with B2 is a
  // first placing and gets no stamp.
  struct Case {
    const char* was;
    const char* mag;
    const char* lokal;
    bool stamped;
  } cases[] = {{"A1", "A1", "R5", false}, {"A1", "B2", "", true}, {"", "B2", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.was) + ">" + c.mag);
    deposit(7, 55, "Z", "", c.was);
    DepositRegister m(cx_);
    // Each pass appends another deposit with number 7, so the bottom record is the one just made.
    s().go_bottom("DPZ");
    m.show_current();
    m.bt_popraw();
    EXPECT_EQ(m.mode(), 'E');
    m.form.magazyn = c.mag;
    m.form.lokal = c.lokal;
    // The changed date and time are put into the form on purpose; the save must leave the record
    // at 2 January 2026 with an empty godzina.
    m.form.data = *Date::from_ymd(2020, 1, 1);
    m.form.godzina = "01:02:03";
    ASSERT_EQ(m.bt_zapisz(), DepositSave::Saved);
    EXPECT_EQ(m.mode(), 'S');
    // The date of the move must be empty exactly when no stamp is expected.
    EXPECT_EQ(trade::val(s(), "DPZ", "data_mm").date().empty(), !c.stamped);
    EXPECT_EQ(trade::val(s(), "DPZ", "data").date(), *Date::from_ymd(2026, 1, 2));
    EXPECT_EQ(text::rtrim(txt(s(), "DPZ", "godzina")), "");
    EXPECT_EQ(txt(s(), "DPZ", "status"), "Z");  // a correction keeps the status
  }
}

TEST_F(DepositsTest, ConfirmationAndReturnFollowTheStatus) {
  struct Case {
    const char* status;
    bool yes;
    const char* after;
    const char* stamp;  // the date field written, or ""
  } cases[] = {{"0", true, "A", "data_pot"},
               {"0", false, "0", ""},
               {"A", true, "Z", "data_zwr"},
               {"Z", true, "Z", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The record number is kept because the deposits of all four passes share number 1 and could
    // not be told apart by it.
    const uint32_t rec = deposit(1, 55, c.status);
    DepositRegister m(cx_);
    // The register works on the current record, so the pointer is set first and show_current then
    // loads that record into the form.
    s().go(rec, "DPZ");
    m.show_current();
    EXPECT_EQ(m.may_confirm(), std::string(c.status) == "0");
    EXPECT_EQ(m.may_return(), std::string(c.status) == "A");
    dialogs_->answer(c.yes ? ui::Answer::Yes : ui::Answer::No);
    // Status Z goes to bt_zwrot as well, to show that a deposit already returned stays as it is
    // even with a Yes waiting.
    if (std::string(c.status) == "0")
      m.bt_potwierdz();
    else
      m.bt_zwrot();
    s().go(rec, "DPZ");
    EXPECT_EQ(txt(s(), "DPZ", "status"), c.after);
    if (*c.stamp) {
      EXPECT_FALSE(trade::val(s(), "DPZ", c.stamp).date().empty());
    }
    // The form must follow the record without another show_current.
    EXPECT_EQ(m.form.status, c.after);
  }
}

TEST_F(DepositsTest, SearchStatusListsAndTheFilter) {
  deposit(1, 55, "A", "ABC-1");
  deposit(2, 66, "A", "XYZ");
  deposit(3, 55, "Z", "QQ");
  deposit(4, 66, "0", "KLM");
  DepositRegister m(cx_);
  // Small letters and the beginning of a code are enough: xy finds XYZ.
  m.search("xy");
  EXPECT_EQ(m.form.kod_prod, "XYZ");
  m.search("66");  // no designation, no name: the customer of that code
  EXPECT_EQ(m.form.kontrah, 66);
  auto listed = [&] {
    std::string out;
    // Walks the deposits the present filter lets through and joins their numbers, so "12" means
    // deposits 1 and 2.
    s().scan(*s().area("DPZ"),
             [&] { return out += trade::int_text(num(s(), "DPZ", "num_ewid")), true; });
    return out;
  };
  m.order_by(1);
  s().go_top("DPZ");
  m.show_current();  // deposit 1, "A"
  // Narrows the list to the status of the current deposit: with deposit 1 on A, deposits 1 and 2
  // remain.
  m.double_click();
  EXPECT_EQ(listed(), "12");
  s().go_top("DPZ");
  // Adds the customer of the current deposit to the status: A and 55 leave deposit 1 alone. With
  // both conditions set, the next right click clears them and the four deposits are back.
  m.right_click();
  EXPECT_EQ(listed(), "1");
  EXPECT_EQ(m.filter_conditions(), 2);
  s().go_top("DPZ");
  m.right_click();
  EXPECT_EQ(listed(), "1234");
  m.status_list("0");
  EXPECT_EQ(m.form.kod_prod, "KLM");
  s().go(4, "DPZ");
  // The last deposit with status 0 becomes A, so asking for that list again finds nothing, and no
  // button may act on a deposit that is not there.
  s().replace("DPZ", {{"status", Value("A")}});
  m.status_list("0");
  EXPECT_FALSE(has_current_deposit(cx_));
  EXPECT_FALSE(m.may_confirm());
  EXPECT_FALSE(m.may_return());
}

TEST_F(DepositsTest, TheExportWritesTheListedDeposits) {
  deposit(1, 55, "A", "ABC-1");
  deposit(2, 66, "A", "Łódź");
  DepositRegister m(cx_);
  // Both deposits have status A, so this list is empty. With no current deposit the file is named
  // DEP_0; after go_top below, the current customer 55 gives DEP_55.
  m.status_list("0");  // nothing current
  m.order_by(1);
  ASSERT_TRUE(m.export_to("eksport", true));
  EXPECT_TRUE(fs::exists(dir_.path() / "eksport" / "DEP_0.xls"));
  EXPECT_EQ(last_text(), "Plik: (" + (dir_.path() / "eksport" / "DEP_0").string() +
                             ") został wyeksportowany...");
  const void* h = nullptr;
  ASSERT_EQ(freexl_open((dir_.path() / "eksport" / "DEP_0.xls").c_str(), &h), FREEXL_OK);
  unsigned rows = 0;
  unsigned short cols = 0;
  ASSERT_EQ(freexl_select_active_worksheet(h, 0), FREEXL_OK);
  freexl_worksheet_dimensions(h, &rows, &cols);
  // One heading row and two deposits: the empty list chosen before does not limit the export.
  EXPECT_EQ(rows, 3u);
  freexl_close(h);
  s().go_top("DPZ");
  ASSERT_TRUE(m.export_to("eksport", false));
  const fs::path dbf = dir_.path() / "eksport" / "DEP_55.dbf";
  std::ifstream in(dbf, std::ios::binary);
  // 0x03 is the first byte of a dBASE III table without a memo file.
  EXPECT_EQ(in.get(), 0x03);
  // Strict decoding makes the reader fail on a byte that is not valid cp852, so the Polish letters
  // prove the code page of the export.
  const std::string seen =
      run("/usr/bin/python3 -c \"import dbfread; t = dbfread.DBF('" + dbf.string() +
          "', encoding='cp852', char_decode_errors='strict', lowernames=True); "
          "print('|'.join(r['kod_prod'] for r in t))\"");
  EXPECT_EQ(seen, "ABC-1|Łódź\n");
  EXPECT_FALSE(m.export_to("", true));
  EXPECT_EQ(last_text(), "Nie mogę utworzyć wskazanego foldera...");
}

TEST_F(DepositsTest, TheDepositDocumentNamesTheCustomerTyresAndPlace) {
  DepositForm f = entry(55);
  // The second tyre line is filled and the first left as it was, so the document has to print a
  // line that follows an empty one. Tread 6 appears as "6 mm".
  f.opony[1] = {"Michelin Alpin", "A", 6};
  f.magazyn = "B2";
  f.lokal = "R5";
  ASSERT_EQ(save_deposit(cx_, f, true, ""), DepositSave::Saved);
  DepositRegister m(cx_);
  m.show_current();
  const fs::path pdf = dir_.path() / "dpz.pdf";
  ASSERT_TRUE(m.pdf(pdf)) << last_text();
  // The dash sends the text to standard output. When the tool is missing the shell's message is
  // thrown away and the text is empty, which skips the test.
  const std::string t = run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
  if (t.empty()) GTEST_SKIP() << "pdftotext not installed";
  for (const char* want : {"DEPOZYT nr 1", "Jan Kowalski", "Michelin Alpin", "6 mm", "Magazyn: B2",
                           "Lokalizacja: R5", "Opony zimowe"})
    EXPECT_NE(t.find(want), std::string::npos) << want << "\n" << t;
}

TEST_F(DepositsTest, TheWindowTakesANewDepositFromTheKeyboard) {
  DepMagWindow w(cx_);
  w.show();
  auto* nowy = w.findChild<QPushButton*>("bt_nowy");
  auto* zapisz = w.findChild<QPushButton*>("bt_zapisz");
  EXPECT_FALSE(zapisz->isEnabled());
  // The boxes keep their places whatever the status text says.
  auto* termin = w.findChild<QLineEdit*>("pole_termin");
  w.resize(1010, 760);
  // Lets Qt handle the resize before the position is read; otherwise the later comparison could
  // start from an old layout.
  QTest::qWait(20);
  const int termin_x = termin->x();
  QTest::mouseClick(nowy, Qt::LeftButton);
  EXPECT_EQ(w.model().mode(), 'N');
  // An ASSERT in this lambda leaves the lambda only; the test goes on and ends as failed.
  auto type = [&](const char* name, const char* text) {
    auto* e = w.findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name;
    ASSERT_TRUE(testkit::type_into(e, QString::fromUtf8(text))) << name;
  };
  type("pole_ktr", "55");
  // The name appears as soon as the customer's code is typed, before anything is saved.
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_n1")->text(), "Jan");
  type("pole_nazwa", "Koła letnie");
  // Typed small and expected as B2 in the table.
  type("pole_mag", "b2");
  type("pole_o1", "Dunlop");
  type("pole_b1", "7");
  // One click moves the rim from - to S, and one click on the next button moves the season from ?
  // to L; the stored values below depend on these single steps.
  QTest::mouseClick(w.findChild<QPushButton*>("bt_f1"), Qt::LeftButton);
  QTest::mouseClick(w.findChild<QPushButton*>("bt_rodzaj"), Qt::LeftButton);
  QTest::mouseClick(zapisz, Qt::LeftButton);
  EXPECT_EQ(w.model().mode(), 'S');
  EXPECT_FALSE(w.findChild<QLabel*>("lbl_status_txt")->text().isEmpty());
  // The status text has been filled by now, and the box must not have moved once the layout has
  // settled.
  QTest::qWait(20);
  EXPECT_EQ(termin->x(), termin_x);
  EXPECT_EQ(num(s(), "DPZ", "kontrah"), 55);
  EXPECT_EQ(text::rtrim(txt(s(), "DPZ", "nazwa")), "Koła letnie");
  EXPECT_EQ(text::rtrim(txt(s(), "DPZ", "magazyn")), "B2");
  EXPECT_EQ(txt(s(), "DPZ", "rodzaj"), "L");
  EXPECT_EQ(txt(s(), "DPZ", "opis_1"), tyre_text({"Dunlop", "S", 7}));
  QTest::mouseClick(w.findChild<QPushButton*>("bt_popraw"), Qt::LeftButton);
  // A correction keeps the date of the deposit, so the window locks that box while the name stays
  // open to change.
  EXPECT_TRUE(w.findChild<QLineEdit*>("pole_data")->isReadOnly());
  EXPECT_FALSE(w.findChild<QLineEdit*>("pole_nazwa")->isReadOnly());
}

TEST_F(DepositsTest, TheRegisterIsOneWindowUnderItsHandle) {
  register_dep_mag(cx_.registry());
  // Needed before the procedure is called: the test finds the opened window in it by its handle.
  cx_.windows = std::make_shared<ui::WindowRegistry>();
  const Procedure* open = cx_.registry().find("dep_mag");
  ASSERT_NE(open, nullptr);
  std::vector<Value> none;
  EXPECT_TRUE((*open)(cx_, none).logical());
  QWidget* first = cx_.windows->find("dep_obj");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE((*open)(cx_, none).logical());
  // The second call must bring up the same widget, not build another one.
  EXPECT_EQ(cx_.windows->find("dep_obj"), first);
  EXPECT_EQ(first->focusWidget(), first->findChild<QPushButton*>("bt_koniec"));
}

// "Znajdź:" typed key by key: each key searches, the panel follows, and the
// focus comes back to the search box for the next key.
TEST_F(DepositsTest, TheSearchBoxSeeksAtEachKey) {
  deposit(1, 55, "A", "ABC-1");
  deposit(2, 66, "A", "XYZ");
  DepMagWindow w(cx_);
  w.show();
  auto* seek = w.findChild<QLineEdit*>("pole_szukaj");
  auto* kod = w.findChild<QLineEdit*>("pole_kod");
  ASSERT_TRUE(testkit::type_into(seek, "x"));
  EXPECT_EQ(kod->text(), "XYZ");
  EXPECT_EQ(QApplication::focusWidget(), seek);
  // Typed without naming a box, so the key reaches the search only if the focus came back to it
  // after the last search.
  testkit::type("y");
  EXPECT_EQ(kod->text(), "XYZ");
  testkit::type("q");
  EXPECT_EQ(kod->text(), "XYZ") << "nothing found: the deposit shown stays";
  EXPECT_EQ(seek->text(), "xyq");
  // type_into starts the box afresh, so the search is for 5 and not for xyq5; the key after it
  // makes 55.
  ASSERT_TRUE(testkit::type_into(seek, "5"));
  EXPECT_EQ(kod->text(), "XYZ") << "no customer 5";
  testkit::type("5");
  EXPECT_EQ(kod->text(), "ABC-1") << "customer 55";
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_n1")->text(), "Jan");
  EXPECT_EQ(QApplication::focusWidget(), seek);
}

}  // namespace
}  // namespace qel::service::testing
