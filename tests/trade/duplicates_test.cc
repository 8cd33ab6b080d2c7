// Duplicates of registered stock documents: the lines loaded into ROB, the
// header taken from the register entry, and the printout read back from
// its PDF.
#include "trade/documents/duplicates.h"

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>

#include "data/catalogue/catalogue.h"
#include "platform/core/registry.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// Runs the pdftotext tool with "-" as its output file, so the page text arrives on the pipe. If
// the pipe can't be opened the result is an empty string, which then fails the searches for
// expected words.
std::string pdf_text(const fs::path& pdf) {
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    // fread may return less than a full buffer, so just the n bytes read are appended; a read of 0
    // bytes ends the loop.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Rendering measures text with Qt's fonts, which need an application.
void ensure_gui() {
  // Qt allows one application object per process, so a second test in the same run must find the
  // first one and leave.
  if (QCoreApplication::instance()) return;
  // Has to be set before the application is constructed, since Qt picks its platform plugin there;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv for as long as it lives, so these are static
  // like the application itself.
  static int argc = 1;
  static char name[] = "trade_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// Base for tests around one register entry, number 7. The tests add turnover lines with
// turnover(), then the entry with entry(), and call the routine under test, which takes the entry
// from the open tables and not as an argument.
class Duplicates : public testing::TradeTest {
 protected:
  // The duplicate leaves the data folder current, as the program keeps it.
  void TearDown() override { fs::current_path(start_); }
  // The current folder is noted before anything can change it, because printing a duplicate moves
  // the process into the data folder and TearDown has to return from there.
  void SetUp() override {
    ensure_gui();
    start_ = fs::current_path();
    TradeTest::SetUp();
    // The report layouts are taken from the source tree by a full path, so they are found whatever
    // the current folder is.
    cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
    goods(11, {{"nazwa", Value("Filtr oleju")},
               {"kod_prod", Value("FO-11")},
               {"jedn_miary", Value("szt")}});
    // Area 0 stands for a free work area, as in xBase, so ROB doesn't push out a table that is
    // already open.
    s().select(0);
    ASSERT_TRUE(s().create(dir_.path() / "buf_ADM.dbf", data::structure_of("DOKUMENT"), "ROB"));
  }
  // The fields differ on purpose so a mix-up shows: the entry is dated 4 March but z_dnia is 1
  // March, and dokument holds number 123 and letter "_01" around a middle part. A negative wart_r
  // makes the entry a correction: PZ with -21 is printed as PZK.
  void entry(const char* kind, double wart_r) {
    ASSERT_TRUE(s().append_blank("REJ"));
    ASSERT_TRUE(s().replace("REJ", {{"num_ewid", Value(7)},
                                    {"data", Value(day_)},
                                    {"dokument", Value("00123/24/_01")},
                                    {"dokument_k", Value("FA 2024/17")},
                                    {"z_dnia", Value(*Date::from_ymd(2024, 3, 1))},
                                    {"kontrahent", Value(45)},
                                    {"wart_r", Value(wart_r)},
                                    {"rodzaj", Value(kind)}}));
  }
  // stan is il + 1, so the stock can't be mistaken for the quantity: a line of 2 must show 3 in
  // ilosc_2. The date is the same as the entry's, which leaves num_ewid as what tells documents
  // apart.
  void turnover(double ne, double ind, double il, double cenaz, double cenar) {
    ASSERT_TRUE(s().append_blank("OBR"));
    ASSERT_TRUE(s().replace("OBR", {{"num_ewid", Value(ne)},
                                    {"data", Value(day_)},
                                    {"indeks", Value(ind)},
                                    {"ilosc", Value(il)},
                                    {"stan", Value(il + 1)},
                                    {"vat", Value(23)},
                                    {"cenaz", Value(cenaz)},
                                    {"cenar", Value(cenar)}}));
  }
  Date day_ = *Date::from_ymd(2024, 3, 4);
  fs::path start_;
};

// Three turnover lines go in and two must come out: the one numbered 6 is left behind, while the
// one whose goods 99 have no card is kept with an empty name.
TEST_F(Duplicates, LinesOfTheEntryComeIntoRob) {
  turnover(6, 11, 9, 1, 1);  // another document
  turnover(7, 11, 2, 10.5, 12);
  turnover(7, 99, 1, 3, 4);  // no goods card
  entry("PZ", 100);
  // Another area is made current first, so the next check proves that get_buf itself ends on REJ.
  s().select("CN");
  get_buf(cx_);
  EXPECT_EQ(s().current(), s().area_of("REJ"));
  ASSERT_EQ(s().reccount("ROB"), 2u);
  s().go_top("ROB");
  EXPECT_EQ(text::rtrim(txt(s(), "ROB", "nazwa")), "Filtr oleju");
  EXPECT_EQ(text::rtrim(txt(s(), "ROB", "kod_prod")), "FO-11");
  EXPECT_EQ(num(s(), "ROB", "ilosc"), 2);
  EXPECT_EQ(num(s(), "ROB", "ilosc_2"), 3) << "the stock after the line";
  EXPECT_EQ(num(s(), "ROB", "cenaz"), 10.5);
  EXPECT_EQ(num(s(), "ROB", "vat"), 23);
  s().skip(1, "ROB");
  EXPECT_EQ(text::rtrim(txt(s(), "ROB", "nazwa")), "") << "no card: empty name";
  // Without emptying ROB first, a second load would leave 4 records instead of 2.
  get_buf(cx_);
  EXPECT_EQ(s().reccount("ROB"), 2u) << "emptied first";
}

// The one line of 2 pieces is valued at cenaz for PZ, 2 * 10.5 = 21,00, and at cenar for RW, 2 *
// 12 = 24,00. Both entries carry -21, so the RW total shows that the sum comes from the lines and
// not from wart_r.
TEST_F(Duplicates, CorrectionsPrintOnTheLayoutOfTheirKind) {
  turnover(7, 11, 2, 10.5, 12);
  struct Case {
    const char* kind;
    const char* rodzaj;
    const char* title;
    const char* total;
  } cases[] = {{"PZ", "PZK", "DUPLIKAT PZK nr 00123/_01", "21,00"},
               {"RW", "RWK", "DUPLIKAT RWK nr 00123/_01", "24,00"}};
  for (const Case& c : cases) {
    entry(c.kind, -21);
    get_buf(cx_);
    // Each kind gets its own PDF, so the second pass can't read the page of the first.
    const fs::path pdf = dir_.path() / (std::string(c.kind) + ".pdf");
    ASSERT_TRUE(dr_dupl_pdf(cx_, c.kind, pdf)) << c.kind;
    EXPECT_EQ(var_text(cx_, "mm_rodzaj"), c.rodzaj);
    EXPECT_EQ(var_num(cx_, "mm_numer"), 123);
    EXPECT_EQ(var_text(cx_, "mm_litera"), "_01");
    EXPECT_EQ(var_num(cx_, "mm_ktr"), 45);
    EXPECT_EQ(cx_.vars->get("mm_data_dok").date(), *Date::from_ymd(2024, 3, 1));
    std::string t = pdf_text(pdf);
    // The -layout option pads columns with spaces. One space of a pair is erased until no pair is
    // left, so "Razem:     21,00" can be found as "Razem: 21,00".
    for (size_t p; (p = t.find("  ")) != std::string::npos;) t.erase(p, 1);
    EXPECT_NE(t.find(c.title), std::string::npos) << t;
    EXPECT_NE(t.find("Filtr oleju"), std::string::npos) << t;
    EXPECT_NE(t.find(std::string("Razem: ") + c.total), std::string::npos) << t;
    // Checks that the other layout's word is absent. c.kind is wrapped in a std::string comparison
    // because == on two char pointers would compare addresses.
    EXPECT_EQ(t.find(c.kind == std::string("PZ") ? "Kontrahent" : "Dostawca"), std::string::npos)
        << "dok_drpz names the supplier, dok_dr the contractor: " << t;
    EXPECT_EQ(fs::current_path(), dir_.path()) << "back in the data folder";
  }
}

TEST_F(Duplicates, SalesKindsAreNotPrinted) {
  entry("FV", 10);
  // Counting from here lets the test demand exactly one new message for FV and none for ZO.
  const size_t before = dialogs_->shown().size();  // the opening's wait lines
  dr_dupl(cx_, "FV");
  ASSERT_EQ(dialogs_->shown().size(), before + 1);
  EXPECT_EQ(dialogs_->shown().back().title, "OPCJA CHWILOWO NIEDOSTĘPNA !!!");
  dr_dupl(cx_, "ZO");
  EXPECT_EQ(dialogs_->shown().size(), before + 1) << "ZO does nothing";
}

// Adds what a sales duplicate reads: the line buffer BUF, a buyer 12, a separate payer 13 and the
// sales header 45. The base SetUp must run first, as it opens the tables filled here.
class SalesDuplicate : public Duplicates {
 protected:
  void SetUp() override {
    Duplicates::SetUp();
    s().select(0);
    ASSERT_TRUE(s().create_cursor("BUF", data::structure_of("DOKUMENT")));
    for (double kod : {12, 13}) {
      ASSERT_TRUE(s().append_blank("ODB"));
      ASSERT_TRUE(s().replace("ODB", {{"kod", Value(kod, 0)},
                                      {"nazwa_1", Value(kod == 12 ? "Odbiorca" : "Płatnik")},
                                      {"nazwa_2", Value("Radom")},
                                      {"nip", Value("7960001122")}}));
    }
    ASSERT_TRUE(s().append_blank("FAKT"));
    ASSERT_TRUE(s().replace("FAKT", {{"rodzaj", Value("FV")},
                                     {"faktura", Value(45)},
                                     {"data", Value(day_)},
                                     {"odbiorca", Value(12)},
                                     {"platnik", Value(13)},
                                     {"status", Value("K")}}));
    entry("FV", -10);
  }
  // Appends in call order, and the order matters: consecutive records form the before and after of
  // one corrected line.
  void buffer_line(double il, double cena) {
    ASSERT_TRUE(s().append_blank("BUF"));
    ASSERT_TRUE(s().replace("BUF", {{"ilosc", Value(il)}, {"cenar", Value(cena)}}));
  }
};

// Four records become two lines: 5 and 3 give (5, 3), and 2 and 2 give (2, 2), a pair that is kept
// although just its price changed from 7 to 6.
TEST_F(SalesDuplicate, CorrectionLinesPairBeforeAndAfter) {
  buffer_line(5, 10);
  buffer_line(3, 10);
  buffer_line(2, 7);
  buffer_line(2, 6);
  cx_.vars->set("ff_rodzaj", Value("FR"));
  cx_.vars->set("akt_stan", Value(1));
  // Only ff_rodzaj is saved, so the restore at the end leaves ff_numer and the buyer and payer
  // texts as the duplicate set them, and they can still be checked. The file name carries the 1 of
  // akt_stan as "_01".
  ASSERT_TRUE(cx_.vars->save(dir_.path() / "FAKT_01.MEM", vars::Selection::like("ff_rodzaj")));
  dr_dupl_f(cx_);
  EXPECT_EQ(var_text(cx_, "ff_plt_opis"), "Płatnik Radom");
  EXPECT_EQ(text::rtrim(var_text(cx_, "ff_ktr_1")), "Odbiorca");
  EXPECT_EQ(var_num(cx_, "ff_numer"), 45);
  EXPECT_EQ(var_text(cx_, "ff_rodzaj"), "FR") << "the window's header restored at the end";
  std::vector<std::pair<double, double>> lines;
  for (s().go_top("BUF"); !s().eof("BUF"); s().skip(1, "BUF"))
    lines.emplace_back(num(s(), "BUF", "ilosc"), num(s(), "BUF", "n_ilosc"));
  EXPECT_EQ(lines, (std::vector<std::pair<double, double>>{{5, 3}, {2, 2}}));
}

// The third record has no partner. The refusal has to come before any pairing, so BUF still holds
// its 3 records.
TEST_F(SalesDuplicate, AnOddCountOfCorrectionLinesIsRefused) {
  buffer_line(5, 10);
  buffer_line(3, 10);
  buffer_line(1, 1);
  dr_dupl_f(cx_);
  EXPECT_EQ(dialogs_->shown().back().text, "Błąd danych, nie mogę wydrukować duplikatu...");
  EXPECT_EQ(s().reccount("BUF"), 3u);
}

}  // namespace
}  // namespace qel::trade
