// One road over a verified data folder: an invoice and its storno each
// exported in all seven formats and read back, the month closed, and the
// internal receipts of a second verified folder taken in.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/exports/exp_fakt.h"
#include "archive/exports/imp_vyk.h"
#include "archive/exports/month_closing.h"
#include "archive/work_sets.h"
#include "import_fixture.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "trade/exchange/keb_record.h"

namespace qel::archive::testing {
namespace {

class ScenarioTest : public ImportTest {
 protected:
  std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Every format of the document on REJ into `out`; the names written.
  std::vector<std::filesystem::path> export_all(const std::filesystem::path& out) {
    std::vector<std::filesystem::path> files;
    for (int n = 1; n <= 7; ++n) {
      const exports::ExportDoc d = exports::export_doc(cx_, false);
      exports::ExportForm f = exports::start_form(cx_, d);
      f.folder = out.string();
      exports::choose_format(f, n);
      const exports::ExportResult r = exports::generate(cx_, f, d);
      EXPECT_TRUE(r.written) << n;
      files.push_back(r.file);
    }
    return files;
  }
};

TEST_F(ScenarioTest, ExportsMonthClosingAndImport) {
  ASSERT_TRUE(s().append_blank("ODB"));
  ASSERT_TRUE(s().replace("ODB", {{"kod", Value(7.0, 0)}, {"nazwa_1", Value("Hurtownia")}}));
  goods(11, {{"nazwa", Value("Filtr")}, {"kod_prod", Value("F-11")}, {"vat", Value(23.0, 0)}});
  card(11, {{"stan", Value(5.0, 3)}, {"stan_wz", Value(20.0, 4)}});
  const uint32_t inv =
      entry(1, "FV", 4, "00050/24",
            {{"wart_r", Value(20.0, 3)}, {"wart_r_23", Value(20.0, 3)}, {"vat_23", Value(4.6, 3)}});
  header("FAKT", inv,
         {{"faktura", Value(50.0, 0)},
          {"rodzaj", Value("V")},
          {"nabywca", Value(7.0, 0)},
          {"wartosc", Value(24.6, 3)},
          {"vat", Value(4.6, 3)}});
  const uint32_t kor = entry(2, "FV", 6, "000001/24",
                             {{"wart_r", Value(-10.0, 3)},
                              {"wart_r_23", Value(-10.0, 3)},
                              {"vat_23", Value(-2.3, 3)},
                              {"invoice_ne", Value(1.0, 0)},
                              {"invoice_dt", Value(day(4))}});
  header("FAKT", kor,
         {{"faktura", Value(1.0, 0)},
          {"rodzaj", Value("V")},
          {"nabywca", Value(7.0, 0)},
          {"status", Value("S")},
          {"wartosc", Value(-12.3, 3)},
          {"vat", Value(-2.3, 3)}});
  for (uint32_t rec : {inv, kor}) {
    SCOPED_TRACE(rec);
    s().go(rec, "REJ");
    s().go(rec == inv ? 1 : 2, "FAKT");
    ASSERT_TRUE(make_rob_view(cx_));
    ASSERT_TRUE(s().append_blank("ROB"));
    ASSERT_TRUE(s().replace("ROB", {{"indeks", Value(11.0, 0)},
                                    {"ilosc", Value(rec == inv ? 2.0 : -1.0, 3)},
                                    {"cenar", Value(10.0, 4)},
                                    {"cenaz", Value(4.0, 4)},
                                    {"vat", Value(23.0, 0)}}));
    testkit::TempDir out;
    const auto files = export_all(out.path());
    // Read back: the XML files, the KEB records, the list, the dealer files.
    EXPECT_EQ(system(("xmllint --noout '" + files[6].string() + "' 2>/dev/null").c_str()), 0);
    const std::string keb = text::to_utf8(read(files[4]), text::CodePage::Win1250);
    const auto record = trade::parse_keb_record(keb.substr(0, keb.find("\r\n")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->n(trade::Keb::ilosc), rec == inv ? 2 : -1);
    EXPECT_THAT(read(files[5]), ::testing::StartsWith("11|F-11"));
    EXPECT_THAT(read(files[2]), ::testing::StartsWith("+00"));
    EXPECT_THAT(read(files[1]), ::testing::StartsWith("Faktura: "));
    EXPECT_TRUE(std::filesystem::file_size(files[0]) > 0);
    // The electronic invoice and the accounting XML share their name: the later one stays.
    EXPECT_EQ(files[3], files[6]);
    EXPECT_THAT(read(files[6]),
                ::testing::HasSubstr(rec == inv ? "<TYP_DOKUMENTU>2033" : "<TYP_DOKUMENTU>2041"));
  }
  // The month closed.
  cx_.vars->set("mag_akt", Value(1));
  clock_->set(DateTime(day(31), 12 * 3600000));
  const exports::ClosingResult closed = exports::close_month(cx_, 4);
  ASSERT_TRUE(closed.done);
  EXPECT_EQ(var("mmm_miesiac"), 4);
  EXPECT_EQ(mg(11, "stan_pm"), 5);
  // The other installation's receipts taken in.
  source_pw(40, 20, {{{11, 3, 4}}});
  const auto listed = exports::test_source(cx_, folder());
  ASSERT_EQ(listed.docs.size(), 1u);
  EXPECT_EQ(exports::read_documents(cx_, listed.docs), 1);
  EXPECT_EQ(mg(11, "stan"), 8);
  EXPECT_TRUE(exports::test_source(cx_, folder()).docs.empty());
}

}  // namespace
}  // namespace qel::archive::testing
