// The KEB invoice file: each line of the shown invoice as a record that the
// KEB record parser and Python's csv module read back field by field, the
// contract taken from the document when the line has none, quantity-zero
// lines left out, the comment's "|" dropped and a double quote written as
// an apostrophe; written by the export under the invoice's name.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

#include "archive/archive_fixture.h"
#include "archive/exports/e_invoice_file.h"
#include "archive/exports/keb_file.h"
#include "archive/work_sets.h"
#include "testkit/temp_dir.h"
#include "trade/exchange/keb_record.h"

namespace qel::archive::testing {
namespace {

using trade::Keb;

class KebFileTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace("ODB", {{"kod", Value(7.0, 0)},
                                    {"status", Value("Z")},
                                    {"nazwa", Value("HURT \"A\"")},
                                    {"nazwa_1", Value("Hurtownia")},
                                    {"nazwa_2", Value("Nowak")},
                                    {"nazwa_3", Value("30-001 Kraków")},
                                    {"nip", Value("525-000-11-22")}}));
    goods(11, {{"nazwa", Value("Filtr")},
               {"kod_prod", Value("F-11")},
               {"uzup", Value("U")},
               {"jedn_miary", Value("szt")},
               {"vat", Value(23.0, 0)}});
    const uint32_t r = entry(3, "FV", 4, "00123/24",
                             {{"konto_1", Value("000-ABCD-000000")},
                              {"konto_2", Value("000-WXYZ-000000")},
                              {"kontr_kat", Value("UMOWA")},
                              {"kontr_nr", Value(44.0, 0)},
                              {"kontr_dt", Value(day(1))}});
    header("FAKT", r,
           {{"faktura", Value(123.0, 0)},
            {"rodzaj", Value("V")},
            {"nabywca", Value(7.0, 0)},
            {"data", Value(day(4))}});
    s().go(r, "REJ");
    ASSERT_TRUE(make_rob_view(cx_));
    rob({{"indeks", Value(11.0, 0)},
         {"ilosc", Value(2.0, 3)},
         {"cenar", Value(10.5, 4)},
         {"cenat", Value(2.5, 4)},
         {"waluta", Value("EUR")},
         {"wg_zam", Value("Z/1")},
         {"wg_zam_d", Value(day(2))},
         {"koment", Value("pilne | na jutro")}});
    rob({{"indeks", Value(0.0, 0)}, {"ilosc", Value(0.0, 3)}});  // a comment line
    rob({{"indeks", Value(12.0, 0)},
         {"ilosc", Value(-1.0, 3)},
         {"cenar", Value(3.0, 4)},
         {"kontr_kat", Value("INNA")},
         {"kontr_nr", Value(9.0, 0)},
         {"kontr_dt", Value(day(3))}});
  }
  void rob(const trade::Fields& f) {
    ASSERT_TRUE(s().append_blank("ROB"));
    ASSERT_TRUE(s().replace("ROB", f));
  }
};

TEST_F(KebFileTest, RecordsReadBackByTheRecordParser) {
  const std::vector<std::string> lines = exports::keb_lines(cx_);
  ASSERT_EQ(lines.size(), 2u);
  const auto a = trade::parse_keb_record(lines[0]);
  const auto b = trade::parse_keb_record(lines[1]);
  ASSERT_TRUE(a && b) << lines[0];
  EXPECT_EQ(a->t(Keb::nr_zam), "Z/1");
  EXPECT_EQ(a->t(Keb::anu), "ABCD");
  EXPECT_EQ(a->t(Keb::ant), "WXYZ");
  EXPECT_EQ(a->d(Keb::data_zam), day(2));
  EXPECT_EQ(a->t(Keb::zam_koment), "pilne  na jutro");
  EXPECT_EQ(a->n(Keb::kontrahent), 7);
  EXPECT_EQ(a->t(Keb::ktr_typ), "Z");
  EXPECT_EQ(a->t(Keb::ktr_skrot), "HURT 'A'");
  EXPECT_EQ(a->t(Keb::ktr_nazwa), "Hurtownia Nowak");
  EXPECT_EQ(a->t(Keb::ind_typ), "U");
  EXPECT_EQ(a->n(Keb::ilosc), 2);
  EXPECT_EQ(a->n(Keb::cenar), 10.5);
  EXPECT_EQ(a->n(Keb::cenas), 2.5);
  EXPECT_EQ(a->t(Keb::waluta_s), "EUR");
  EXPECT_EQ(a->t(Keb::fakt_nr), "123/24/");
  EXPECT_EQ(a->d(Keb::fakt_ds), day(4));  // no sale date: the issue date
  // The contract: the document's for a line without one, else the line's.
  EXPECT_EQ(a->t(Keb::kontr_kat), "UMOWA");
  EXPECT_EQ(a->n(Keb::kontr_nr), 44);
  EXPECT_EQ(b->t(Keb::kontr_kat), "INNA");
  EXPECT_EQ(b->d(Keb::kontr_dt), day(3));
  EXPECT_EQ(b->t(Keb::ind_typ), "T");  // no goods card
  EXPECT_EQ(b->t(Keb::waluta_s), "PLN");
}

TEST_F(KebFileTest, TheFileIsReadByPythonsCsv) {
  testkit::TempDir out;
  const exports::WrittenFile w = exports::write_keb(cx_, out.path().string());
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.path.filename(), "FV_00123.csf");
  const std::string cmd =
      "/usr/bin/python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], "
      "encoding='cp1250', newline=''), delimiter='|')); "
      "print(len(r), *[len(x) for x in r], r[0][16], r[1][38])\" '" +
      w.path.string() + "'";
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512] = {};
  const size_t got = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  EXPECT_EQ(std::string(buf, got), "2 41 41 Hurtownia Nowak 123/24/\n");
}

TEST(KebComment, ThreeLinesOfFiftyAtBlanks) {
  const std::string word10 = "abcdefghi ";
  std::string long_text;
  for (int i = 0; i < 20; ++i) long_text += word10;
  const std::string c = exports::keb_comment(long_text);
  // Five words of nine letters fit a 50-character line (49 with blanks); three lines.
  EXPECT_EQ(c.size(), 3u * 49 + 2);
  EXPECT_EQ(exports::keb_comment(""), "");
  EXPECT_EQ(exports::keb_comment("a|b  c"), "ab c");
}

}  // namespace
}  // namespace qel::archive::testing
