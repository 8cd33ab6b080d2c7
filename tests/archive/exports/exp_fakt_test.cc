// The export of a shown document: the formats offered by kind and while a
// correction is prepared, the file's name and extension, the RW/PW list and
// the spreadsheet read back by independent readers, the folder stored, and
// the window driven offscreen with the keyboard.
#include <gmock/gmock.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/archive_fixture.h"
#include "archive/exports/exp_fakt.h"
#include "archive/exports/exp_fakt_window.h"
#include "archive/work_sets.h"
#include "platform/text/codepage.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/temp_dir.h"

namespace qel::archive::testing {
namespace {

using exports::ExportDoc;
using exports::offered;

TEST(ExportFormats, OfferedByKindAndWhileACorrectionIsPrepared) {
  // Preparing a correction outweighs the kind: FV falls from seven formats and PZ from four to the
  // same two, 1 and 6.
  struct {
    const char* kind;
    bool preparing;
    std::vector<int> formats;
  } cases[] = {{"PZ", false, {1, 2, 3, 6}},
               {"RW", false, {1, 2, 3, 6}},
               {"FV", false, {1, 2, 3, 4, 5, 6, 7}},
               {"FR", false, {1, 2, 3, 4, 5, 6, 7}},
               {"FV", true, {1, 6}},
               {"PZ", true, {1, 6}}};
  for (const auto& c : cases) {
    ExportDoc d;
    d.kind = c.kind;
    d.preparing = c.preparing;
    std::vector<int> got;
    // The numbers are tried in rising order, so the result can be compared directly with the
    // sorted lists above.
    for (int n = 1; n <= 7; ++n)
      if (offered(d, n)) got.push_back(n);
    EXPECT_EQ(got, c.formats) << c.kind << " " << c.preparing;
  }
}

TEST(ExportFormats, EachChoiceSetsItsExtension) {
  exports::ExportForm f;
  f.folder = "c:\\raporty";
  f.stem = "FR000045";
  // Format 1 comes last, so xls has to replace an extension already set and cannot pass merely as
  // a starting value. Formats 6 and 7 share rw, so the extension alone does not identify the
  // format.
  const std::pair<int, const char*> steps[] = {{2, "mi"}, {3, "z"},  {4, "xml"}, {5, "csf"},
                                               {6, "rw"}, {7, "rw"}, {1, "xls"}};
  for (auto [n, ext] : steps) {
    exports::choose_format(f, n);
    EXPECT_EQ(f.ext, ext) << n;
  }
  exports::choose_format(f, 2);
  EXPECT_EQ(exports::full_name(f), "c:\\raporty\\FR000045.mi");
  // With no folder the name stands alone, without a leading separator.
  f.folder = "";
  EXPECT_EQ(exports::full_name(f), "FR000045.mi");
}

// Every test starts with a ROB work set of two lines, one of goods and one comment with index 0;
// the tests add the register entry they export.
class ExportTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // A fatal failure in the base SetUp() only returns from that function, so it must be checked
    // here before cx_ is used.
    if (HasFatalFailure()) return;
    // The group is declared before any test stores or reads xml_pth, the folder setting that
    // belongs to it.
    shell::settings::declare_group(cx_, shell::settings::groups::kXml);
    cx_.vars->set("mag_akt", Value(1));
    goods(11, {{"kod_prod", Value(" F-11")}, {"jedn_miary", Value("szt")}});
    ASSERT_TRUE(make_rob_view(cx_));
    rob(11, "Filtr", 2, 12.5, 20, 24.6);
    rob(0, "uwaga: komentarz", 0, 0, 0, 0);
  }
  // The arguments after the name are the quantity and the prices cenaz, cenar and cenas. The unit
  // is "szt" even for a comment line, yet the RW list is expected to leave that line's unit blank.
  void rob(double ind, const char* name, double q, double z, double r, double sprice) {
    ASSERT_TRUE(s().append_blank("ROB"));
    ASSERT_TRUE(s().replace("ROB", {{"indeks", Value(ind, 0)},
                                    {"nazwa", Value(name)},
                                    {"kod_prod", Value(ind ? "F-11" : "")},
                                    {"ilosc", Value(q, 3)},
                                    {"jedn_miary", Value("szt")},
                                    {"cenaz", Value(z, 4)},
                                    {"cenar", Value(r, 4)},
                                    {"cenas", Value(sprice, 4)}}));
  }
  std::string read(const std::filesystem::path& p) {
    // Binary mode keeps the CR LF pairs and code page bytes exactly as written.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string stored_folder() {
    // The variable is first overwritten with a marker, so the value returned must come from the
    // stored settings and not from what generate() left in memory.
    cx_.vars->set("xml_pth", Value("?"));
    shell::settings::read_group(cx_, shell::settings::groups::kXml);
    return cx_.vars->get("xml_pth").text();
  }
  testkit::TempDir out_;
};

TEST_F(ExportTest, TheRwListHoldsEveryLineAndIsStoredWithItsFolder) {
  entry(45, "FR", 4, "00045/24");
  const ExportDoc d = exports::export_doc(cx_, false);
  exports::ExportForm f = exports::start_form(cx_, d);
  // The stem is the kind followed by the entry's number padded to six digits.
  EXPECT_EQ(f.stem, "FR000045");
  f.folder = out_.path().string();
  exports::choose_format(f, 6);
  const exports::ExportResult r = exports::generate(cx_, f, d);
  ASSERT_TRUE(r.written);
  // Code and unit are padded to a fixed width, and the price is cenaz (12.5), not cenar or cenas.
  // The comment line is kept with index 0, but its text is not written.
  const std::string want =
      "11|F-11                |2.000|szt |0|0|12.500\r\n"
      "0|                    |0.000|    |0|0|0.000\r\n";
  EXPECT_EQ(read(out_.path() / "FR000045.rw"), want);
  EXPECT_EQ(r.preview, want);
  EXPECT_EQ(dialogs_->last().text, "Wygenerowano plik: " + (out_.path() / "FR000045.rw").string());
  EXPECT_EQ(stored_folder(), out_.path().string());
  // An empty folder writes into the data folder and is stored empty.
  f.folder = "";
  ASSERT_TRUE(exports::generate(cx_, f, d).written);
  EXPECT_TRUE(std::filesystem::exists(cx_.data_dir() / "FR000045.rw"));
  // Storing the empty folder must replace the path saved by the first export, otherwise the old
  // one would come back.
  EXPECT_EQ(stored_folder(), "");
}

TEST_F(ExportTest, TheSpreadsheetIsReadBackByXlrd) {
  entry(7, "PZ", 4, "00007/24");
  const ExportDoc d = exports::export_doc(cx_, false);
  // No format is chosen here, so this also checks that the form starts with format 1, xls.
  exports::ExportForm f = exports::start_form(cx_, d);
  f.folder = out_.path().string();
  ASSERT_TRUE(exports::generate(cx_, f, d).written);
  const std::filesystem::path xls = out_.path() / "PZ000007.xls";
  ASSERT_TRUE(std::filesystem::exists(xls));
  // The cells are printed row by row, joined with bars. xlrd returns numbers as floats, hence 11.0
  // and 2.0 in the expected text. Without python3 or xlrd the output is empty and the checks fail.
  const std::string cmd =
      "/usr/bin/python3 -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0);"
      "print('|'.join(str(s.cell_value(r,c)) for r in range(s.nrows) for c in range(s.ncols)))\" "
      "'" +
      xls.string() + "'";
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  // One byte less than the buffer is read, and the text is built from the count returned.
  // alltrim() then removes the newline that print adds.
  char buf[4096] = {};
  const size_t got = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  const std::string cells = text::alltrim(std::string(buf, got));
  EXPECT_THAT(cells,
              ::testing::StartsWith("indeks|nazwa|kod_prod|ilosc|jedn_miary|cenaz|cenar|cenas|"));
  EXPECT_THAT(cells, ::testing::HasSubstr("11.0|Filtr|F-11|2.0|szt|12.5|20.0|24.6|"));
  EXPECT_THAT(cells, ::testing::HasSubstr("uwaga: komentarz"));
}

TEST_F(ExportTest, TheDealerFilesAreWrittenUnderTheBoxName) {
  entry(45, "FR", 4, "00045/24");
  const ExportDoc d = exports::export_doc(cx_, false);
  exports::ExportForm f = exports::start_form(cx_, d);
  f.folder = out_.path().string();
  exports::choose_format(f, 2);
  const exports::ExportResult m = exports::generate(cx_, f, d);
  ASSERT_TRUE(m.written);
  // The preview stays in UTF-8 while the file is in code page 852, so the preview is converted
  // before comparing. The .z file below is compared without conversion.
  EXPECT_EQ(read(out_.path() / "FR000045.mi"), text::from_utf8(m.preview, text::CodePage::Cp852));
  EXPECT_EQ(m.preview.back(), '\r');
  exports::choose_format(f, 3);
  const exports::ExportResult z = exports::generate(cx_, f, d);
  ASSERT_TRUE(z.written);
  EXPECT_EQ(read(out_.path() / "FR000045.z"), z.preview);
  // The name inside the file is the stem padded with blanks to ten characters.
  EXPECT_NE(z.preview.find("+FR000045  +"), std::string::npos);
}

TEST_F(ExportTest, TheWindowIsDrivenWithTheKeyboard) {
  // Entry number 3 and invoice number 123 differ on purpose: the first gives the stem FV000003,
  // the second the XML file's name FV_00123.
  const uint32_t r = entry(3, "FV", 4, "00123/24");
  header("FAKT", r,
         {{"faktura", Value(123.0, 0)},
          {"rodzaj", Value("V")},
          {"termin", Value(day(18))},
          {"wartosc", Value(61.5, 3)},
          {"vat", Value(11.5, 3)}});
  // The register is put back on this entry before the window is built, as the window is handed
  // only the context and not a record number.
  s().go(r, "REJ");
  // The path box takes its text from this variable when the window opens, so it must be set first.
  cx_.vars->set("xml_pth", Value("c:\\raporty"));
  exports::ExpFaktWindow w(cx_, false);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Eksport faktury do pliku"));
  auto* pth = w.findChild<ui::TextBox*>("pole_pth");
  auto* name = w.findChild<ui::TextBox*>("pole_nazwa");
  auto* ext = w.findChild<ui::TextBox*>("pole_ext");
  ASSERT_TRUE(pth && name && ext);
  EXPECT_EQ(pth->value(), "c:\\raporty");
  EXPECT_EQ(name->value(), "FV000003");
  EXPECT_EQ(ext->value(), "xls");
  EXPECT_TRUE(ext->isReadOnly());
  for (int n = 1; n <= 7; ++n)
    EXPECT_TRUE(w.findChild<QRadioButton*>(QString("Option%1").arg(n))->isEnabled()) << n;
  // M: its extension may be typed over.
  auto* m = w.findChild<QRadioButton*>("Option2");
  m->setFocus();
  QTest::keyClick(m, Qt::Key_Space);
  EXPECT_EQ(ext->value(), "mi");
  EXPECT_FALSE(ext->isReadOnly());
  // XML (ENG) into a typed folder: the name box takes the writer's stem.
  pth->setFocus();
  // The old path is selected and deleted first, or the typed folder would be mixed with it.
  pth->selectAll();
  QTest::keyClick(pth, Qt::Key_Backspace);
  for (QChar ch : QString::fromStdString(out_.path().string()))
    QTest::sendKeyEvent(QTest::Click, pth, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  auto* xml = w.findChild<QRadioButton*>("Option4");
  xml->setFocus();
  QTest::keyClick(xml, Qt::Key_Space);
  EXPECT_EQ(ext->value(), "xml");
  auto* gen = w.findChild<QPushButton*>("bt_gen");
  gen->setFocus();
  QTest::keyClick(gen, Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(name->value(), "FV_00123");
  EXPECT_THAT(w.findChild<QPlainTextEdit*>("pole_podglad")->toPlainText().toStdString(),
              ::testing::HasSubstr("<InvoiceNumber>123/24/</InvoiceNumber>"));
  EXPECT_TRUE(std::filesystem::exists(out_.path() / "FV_00123.xml"));
  EXPECT_EQ(dialogs_->last().text, "Wygenerowano plik: " + (out_.path() / "FV_00123.xml").string());
  EXPECT_EQ(stored_folder(), out_.path().string());
}

TEST_F(ExportTest, WhileACorrectionIsPreparedOnlyItsLinesGoOut) {
  entry(3, "FV", 4, "00123/24");
  exports::ExpFaktWindow w(cx_, true);
  // The entry is an FV, which offers all seven formats otherwise, so the disabled buttons come
  // from the second constructor argument alone.
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(w.findChild<QRadioButton*>(QString("Option%1").arg(n))->isEnabled(), n == 1 || n == 6)
        << n;
}

}  // namespace
}  // namespace qel::archive::testing
