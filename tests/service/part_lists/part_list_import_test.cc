// A part list previewed and loaded into a service order: the goods found or
// made, the preview rows, the search log, the reservation lines and the file.
#include "service/part_lists/part_list_import.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../service_fixture.h"
#include "platform/text/codepage.h"
#include "platform/ui/grid_view.h"
#include "service/part_lists/ser_plik_window.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::service::testing {
namespace {

using trade::num;
using trade::txt;

// Takes part lists from a file through the preview to reservation lines on service order 900.
// file() writes a list into the import folder, choose() picks the file of the given kind and
// previews it, and load() writes the REZ lines and may delete the file. The preview is not just a
// reading step, since it can create goods cards and log searches, so the tests count rows between
// the steps. SetUp supplies what this needs: the folder setting, a VAT rate, a price list and an
// empty search log.
class PartListImportTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    // Must name the same folder that file() writes to, or choose() would have no list to find.
    cx_.vars->set("std_pth_xfr", Value("import"));
    cx_.vars->set("glob_vat_a", Value(23));
    std::filesystem::create_directories(dir_.path() / "import");
    s().select(30001);
    ASSERT_TRUE(s().create_cursor(
        "CEN_ZEW", {{"KOD_PROD", 'C', 20}, {"CENA_D", 'N', 12, 2}, {"GRUPA", 'C', 4}}));
    // The index is built on the upper-case code, so a search in the price list has to use
    // capitals.
    ASSERT_TRUE(s().index_on(*s().area("CEN_ZEW"), "kod", "UPPER(kod_prod)"));
    s().select(30002);
    ASSERT_TRUE(s().create_cursor("SG", {{"KOD_PROD", 'C', 20},
                                         {"MAGAZYN", 'N', 2},
                                         {"TYP_ZAP", 'C', 1},
                                         {"USER", 'C', 4},
                                         {"TIME_REJ", 'T', 8},
                                         {"STAN", 'N', 12, 3},
                                         {"ILOSC", 'N', 12, 3},
                                         {"STATUS", 'C', 2}}));
  }
  void TearDown() override {
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  // The text is converted to Windows-1250 before writing, as the lists carry Polish letters.
  // Binary mode leaves the \r\n line ends as given.
  void file(const char* name, const std::string& utf8) {
    std::ofstream(dir_.path() / "import" / name, std::ios::binary)
        << text::from_utf8(utf8, text::CodePage::Win1250);
  }
  void listed(const char* code, double cena) {
    ASSERT_TRUE(s().append_blank("CEN_ZEW"));
    ASSERT_TRUE(s().replace("CEN_ZEW", {{"kod_prod", Value(code)}, {"cena_d", Value(cena, 2)}}));
  }
  int count(
      const char* alias, const std::function<bool()>& which = [] { return true; }) {
    int n = 0;
    // The comma expression adds to the count and then returns true, which keeps the scan running
    // to the end.
    s().scan(*s().area(alias), [&] { return n += which() ? 1 : 0, true; });
    return n;
  }
  std::vector<uint32_t> order_lines() {
    std::vector<uint32_t> out;
    s().scan(*s().area("REZ"), [&] {
      if (num(s(), "REZ", "zlecenie") == 900) out.push_back(s().recno("REZ"));
      return true;
    });
    return out;
  }
  // 900 is the service order and 42 the pozycja of its lines. The last two values, 5 and 2, come
  // back as rabat and rabat_dod.
  const PartListOrder order{55, 900, 42, 1, 5, 2};
};

TEST_F(PartListImportTest, AnXfrListPreviewedTwiceAndLoaded) {
  // The card's name and VAT rate differ from the list on purpose: the preview must show the file's
  // name and the rate 23 from glob_vat_a.
  goods(7, {{"kod_prod", Value("B100")}, {"nazwa", Value("Inna nazwa")}, {"vat", Value(8)}});
  // The cost shown later is value by quantity, 50 / 10 = 5.
  card(7, {{"stan", Value(10.0, 3)}, {"stan_dp", Value(2.0, 3)}, {"stan_wz", Value(50.0, 4)}});
  listed("B100", 10);
  file("lista.xfr",
       "LISTA.XFR|WVWZZZ1KZAW000001\r\nB100|Tarcza przednia|3\r\n@200|Pominięta|1\r\n"
       "X300|Nowa część|1\r\n");
  PartListImport m(cx_, order);
  // choose() already runs the first preview, so preview_current() below is the second. Of the four
  // lines, the header and the one with @ give no row.
  m.choose(ListKind::Xfr);
  ASSERT_EQ(m.preview_rows(), 2);
  // Counted after the first preview, when the card for the new part already exists.
  const int cards = count("CN");
  m.preview_current();
  EXPECT_EQ(count("CN"), cards);  // the second preview makes no second card
  // Two parts previewed twice give 2 log rows, not 4, so each preview logs one of them.
  EXPECT_EQ(count("SG"), 2);      // but logs its search again
  s().go_top(kPreview);
  EXPECT_EQ(num(s(), kPreview, "indeks"), 7);
  EXPECT_EQ(text::rtrim(txt(s(), kPreview, "nazwa")), "Tarcza przednia");
  EXPECT_EQ(num(s(), kPreview, "cenaz"), 5);
  EXPECT_EQ(num(s(), kPreview, "vat"), 23);
  s().skip(1, kPreview);
  EXPECT_EQ(text::rtrim(txt(s(), kPreview, "kod_prod")), "300");  // "X" is not carried
  EXPECT_EQ(txt(s(), kPreview, "kod"), "X");
  const double made = num(s(), kPreview, "indeks");
  // The preview alone has given the new part an index, before anything is loaded.
  EXPECT_GT(made, 0);

  // The argument true asks for the file to be deleted after loading, which the last line checks.
  EXPECT_EQ(m.load(true), 2);
  const std::vector<uint32_t> lines = order_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(rez(lines[0], "ilosc"), 3);
  EXPECT_EQ(rez(lines[0], "rezerwacja"), 2);  // no more than was available
  EXPECT_EQ(rez(lines[0], "rabat"), 5);
  EXPECT_EQ(rez(lines[0], "rabat_dod"), 2);
  EXPECT_EQ(rez(lines[0], "cenar"), rez(lines[0], "cenas"));
  EXPECT_EQ(rez(lines[0], "vat"), 23);
  EXPECT_EQ(rez(lines[0], "pozycja"), 42);
  EXPECT_EQ(txt(s(), "REZ", "stat_zam"), "S");
  EXPECT_EQ(text::rtrim(txt(s(), "REZ", "nazwa")), "Tarcza przednia");
  // The part created by the preview has no stock, so its line reserves nothing.
  EXPECT_EQ(rez(lines[1], "rezerwacja"), 0);
  // The 2 units reserved are taken off the available 2.
  EXPECT_EQ(mg(7, "stan_dp"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "import" / "lista.xfr"));
}

TEST_F(PartListImportTest, AllLinesSkippedWriteNothing) {
  // Every line starts with @, so there is nothing to preview and load() returns 0 without adding
  // order lines.
  file("puste.XFR", "@A|a|1\r\n@B|b|2\r\n");
  PartListImport m(cx_, order);
  m.choose(ListKind::Xfr);
  EXPECT_EQ(m.preview_rows(), 0);
  EXPECT_EQ(m.load(false), 0);
  EXPECT_TRUE(order_lines().empty());
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "import" / "puste.XFR"));
}

TEST_F(PartListImportTest, AnRwListFindsOrMakesItsGoods) {
  goods(7, {{"kod_prod", Value("KARTA-7")}, {"nazwa", Value("Filtr")}});
  goods(8, {{"kod_prod", Value("KOD-8")}});
  card(7, {{"stan", Value(4.0, 3)}, {"stan_dp", Value(-1.0, 3)}, {"stan_wz", Value(8.0, 4)}});
  // Four ways to find the goods. Index 7 exists, and its card's code and name replace those in the
  // file. Index 55 does not, so a card is made under that very index. Index 0 with a known code
  // leads to card 8, and index 0 with an unknown code stays at 0. The cost of 7 is 8 / 4 = 2.
  file("dok.rw",
       "7|\"PLIKOWY\"|1.000|szt.|0|0|0|\"\"\r\n"
       "55|\"NOWY-55\"|2.000|szt.|0|0|0|\"Nowa\"\r\n"
       "0|\"KOD-8\"|1.000|szt.|0|0|0|\"Z pliku\"\r\n"
       "0|\"NIEZNANY\"|1.000|szt.|0|0|0|\"Brak\"\r\n");
  PartListImport m(cx_, order);
  m.choose(ListKind::Rw);
  ASSERT_EQ(m.preview_rows(), 4);
  struct Row {
    double indeks;
    const char* kod;
    const char* nazwa;
    double cenaz;
  } want[] = {{7, "KARTA-7", "Filtr", 2},
              {55, "NOWY-55", "Nowa", 0},
              {8, "KOD-8", "Z pliku", 0},
              {0, "NIEZNANY", "Brak", 0}};
  s().go_top(kPreview);
  for (const Row& r : want) {
    SCOPED_TRACE(r.kod);
    EXPECT_EQ(num(s(), kPreview, "indeks"), r.indeks);
    EXPECT_EQ(text::rtrim(txt(s(), kPreview, "kod_prod")), r.kod);
    EXPECT_EQ(text::rtrim(txt(s(), kPreview, "nazwa")), r.nazwa);
    EXPECT_EQ(num(s(), kPreview, "cenaz"), r.cenaz);
    s().skip(1, kPreview);
  }
  // The new card keeps the file's index 55 and gets a stock row too.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 55));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "kod_prod")), "NOWY-55");
  EXPECT_TRUE(trade::seek_index(s(), "MG", 55));
  m.load(false);
  EXPECT_EQ(rez(order_lines()[0], "rezerwacja"), 0);  // negative available stock reserves nothing
  // The negative stock is left as it was, neither raised to zero nor lowered further.
  EXPECT_EQ(mg(7, "stan_dp"), -1);
}

TEST_F(PartListImportTest, TheWindowSwitchesTheKindAndKeepsTheFileWhenUnticked) {
  // One file of each kind lies in the folder, so the file name shows that switching the kind also
  // switches the file.
  file("a.xfr", "A1|Jeden|1\r\n");
  file("b.rw", "0|\"R1\"|2|szt.|0|0|0|\"Dwa\"\r\n");
  SerPlikWindow w(cx_, order);
  w.show();
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Pobieranie części do zlecenia numer: 900"));
  EXPECT_EQ(w.model().preview_rows(), 1);
  QTest::mouseClick(w.findChild<QPushButton*>("bt_rwl"), Qt::LeftButton);
  EXPECT_EQ(w.model().kind(), ListKind::Rw);
  EXPECT_EQ(w.model().file().filename(), "b.rw");
  auto* erase = w.findChild<QCheckBox*>("ch_usun");
  ASSERT_TRUE(erase->isChecked());
  // The box is ticked by default, so keeping the file takes a deliberate step, here the space key.
  ASSERT_TRUE(testkit::focus(erase));
  QTest::keyClick(erase, Qt::Key_Space);
  EXPECT_FALSE(erase->isChecked());
  QTest::mouseClick(w.findChild<QPushButton*>("bt_wczytaj"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(order_lines().size(), 1u);
  EXPECT_EQ(rez(order_lines()[0], "ilosc"), 2);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "import" / "b.rw"));
}

}  // namespace
}  // namespace qel::service::testing
