// A day of the trade services on a verified data folder, in the order the
// main window runs them: the partner's kit file, its order file and a central
// order file are read (kit, orders, cards, reserved stock, the answer); then
// a sale posted at the desk, a purchase and a cash payment go to the
// accounting postings (read back by an independent DBF reader: plain DBF,
// code page 852, debit equal to credit per document), the day's sales marks
// are removed, and the month's VAT register files are written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text/format.h"
#include "shell/lib/checksums.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/temp_dir.h"
#include "trade/accounting/day_postings.h"
#include "trade/exchange/central_orders.h"
#include "trade/exchange/keb_record.h"
#include "trade/exchange/partner_kits.h"
#include "trade/exchange/partner_orders.h"
#include "trade/scenario/document_desk.h"
#include "trade/trade_fixture.h"
#include "trade/accounting/vat_registers.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// SetUp gives goods 101 and 102 their records and stock cards but adds nothing for 500, so the kit
// that the test finds in CN comes from the rows of the kit file.
constexpr double kA = 101, kB = 102, kKit = 500;
constexpr const char* kStem = "20240305102000_000001_000777";

// "symbol|dokument debit credit" per document, then "CP <code page>".
const char* kBalance = R"(import os, shutil, sys, tempfile, dbf
copy = os.path.join(tempfile.mkdtemp(), 'posting.dbf')
shutil.copy(sys.argv[1], copy)
t = dbf.Table(copy)
t.open()
docs = {}
for r in t:
    d = docs.setdefault(r.symbol.strip() + '|' + r.dokument.strip(), [0, 0])
    d[0 if r.strona == 'WN' else 1] += round(r.kwota * 100)
for k, (wn, ma) in sorted(docs.items()):
    print('%s %d %d' % (k, wn, ma))
print('CP ' + t.codepage.name)
)";

// Builds one record of the partner's order file. Fields left unset stay empty but keep their
// separators, so every value holds its position; text fields carry their own quotes. Two calls
// differ only in goods and quantity, so their records belong to one order of customer 501.
std::string keb_line(const char* ind, const char* qty) {
  std::string f[kKebFields];
  f[0] = "\"Z/1\"";
  f[3] = "20240305";
  f[13] = "501";
  f[15] = "\"Hurt-Pol\"";
  f[16] = "\"Hurtownia Pol\"";
  f[17] = "\"00-950 Warszawa\"";
  f[20] = ind;
  f[23] = "\"TOWAR\"";
  f[26] = "23";
  f[28] = qty;
  f[29] = "10.00";
  f[33] = "12.30";
  f[34] = "PLN";
  std::string out;
  // The separator goes before every field but the first, so no bar follows the last field.
  for (size_t i = 0; i < kKebFields; ++i) out += (i ? "|" : "") + f[i];
  return out + "\r\n";
}

// Builds one row of the central order in padded columns: number 1 becomes 000001 and the code B-1
// is filled up to 20 characters. The line ending is left to the caller, because the check row is
// computed from the row's text without it.
std::string zmc_row(int lp, const char* code, double qty, double ind) {
  return text::pad_left(std::to_string(lp), 6, '0') + "|" + text::pad_right(code, 20) + "|" +
         text::pad_right("TOWAR", 50) + "|" + text::str(qty, 10, 3) + "|" + text::str(10, 12, 2) +
         "|1|" + text::str(ind, 8);
}

class ExchangeScenario : public testing::TradeTest {
 protected:
  // The same day stands as 20240305 in keb_line, and gen_rejzak is later asked for its month, so
  // these must change together.
  const Date day = *Date::from_ymd(2024, 3, 5);

  void SetUp() override {
    TradeTest::SetUp();
    // The desk types its sales lines into FAK, so the sales station's tables have to be open
    // before a sale is posted.
    ASSERT_TRUE(data::open_dok(cx_, 1, "S"));
    // The path is set before write_group so that the settings group is stored with it; impz_pauza
    // is changed only afterwards and so holds just in memory.
    cx_.vars->set("impz_pth", Value("import"));
    ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kImpz));
    cx_.vars->set("impz_pauza", Value(0));
    cx_.vars->set("has_user", Value("ADM"));
    cx_.vars->set("mag_akt", Value(1));
    cx_.vars->set("glob_vat_a", Value(23));
    for (double g : {kA, kB}) {
      goods(g, {{"kod_prod", Value(g == kA ? "A-1" : "B-1")},
                {"nazwa", Value("TOWAR")},
                {"vat", Value(23)}});
      // Physical and available stock both start at 10, so a later difference in stan_dp shows what
      // the order files reserved.
      card(g, {{"stan", Value(10.0, 3)}, {"stan_dp", Value(10.0, 3)}, {"cenaz", Value(4)}});
    }
    // Gives each kind of posting a folder of its own, from which the test later picks up the FS,
    // FZ and FK files. The test does not create these folders itself.
    for (const char* k : {"deks", "dekz", "dekk"})
      cx_.vars->set(std::string("hib_") + k, Value((dir_.path() / k).string()));
    // Cost type K1 with its two accounts; the purchase added in the test refers to it through
    // typ_koszt.
    add("TPK", {{"kategoria", Value("Z")},
                {"kod", Value("K1")},
                {"konto_4", Value("401-0000-000000")},
                {"konto_5", Value("501-0000-000000")}});
    std::ofstream(dir_.path() / "balance.py") << kBalance;

    const fs::path import = dir_.path() / "import", central = dir_.path() / "zam_xot";
    fs::create_directories(import);
    fs::create_directories(central);
    testkit::write_file(import / "01abcd_x.csz", "500|101|2|1|0\r\n500|102|1|2|0\r\n");
    testkit::write_file(import / "01abcd_x.cso", keb_line("101", "2") + keb_line("102", "1"));
    // The row is kept in a variable because it is used twice: written to the file as it is, and
    // summed for the check row after its trailing spaces are trimmed.
    const std::string row = zmc_row(1, "B-1", 3, kB);
    testkit::write_file(
        central / (std::string(kStem) + ".zmc"),
        row + "\r\n" + shell::lib::check_row(1, shell::lib::row_sum(text::rtrim(row))) + "\r\n");
  }

  // Runs the script on a posting file and returns its printed lines. If the script cannot start or
  // prints nothing the list is empty, which the caller's check for at least two lines turns into a
  // failure.
  std::vector<std::string> balance(const fs::path& file) {
    std::vector<std::string> out;
    const std::string cmd =
        "/usr/bin/python3 '" + (dir_.path() / "balance.py").string() + "' '" + file.string() + "'";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[512];
      while (fgets(buf, sizeof buf, p)) {
        std::string l = buf;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        out.push_back(l);
      }
      pclose(p);
    }
    return out;
  }

  // A failed ASSERT here leaves only this helper; the test records the failure and goes on with
  // its next statement.
  void append(const char* alias, const Fields& f) {
    ASSERT_TRUE(s().append_blank(alias)) << alias;
    ASSERT_TRUE(s().replace(alias, f)) << alias;
  }

  // Reads in binary so that header bytes arrive unchanged. A missing file gives an empty string,
  // so callers check the size before they index into it.
  std::string file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
};

TEST_F(ExchangeScenario, FilesInThenTheDayToTheAccountingOffice) {
  // The main window's order: kits, partner orders, central orders.
  dialogs_->answer(ui::Answer::Yes);
  // Each of the three imports gets its own Yes just before the call.
  check_zest_KEB(cx_, "import");
  dialogs_->answer(ui::Answer::Yes);
  const std::string said = check_KEB(cx_, "O");
  EXPECT_NE(said.find("Wczytano: 1"), std::string::npos) << said;
  dialogs_->answer(ui::Answer::Yes);
  check_zam_XOT(cx_);

  EXPECT_EQ(count("ZS"), 2u) << "the kit's two components";
  ASSERT_TRUE(seek_index(s(), "CN", kKit));
  EXPECT_EQ(txt(s(), "CN", "zestaw"), "Z");
  EXPECT_EQ(count("ZMA_O"), 2u) << "the partner's order and the central one";
  // Two lines come from the partner's file and one from the central order.
  EXPECT_EQ(count("ZMP_O"), 3u);
  for (double kod : {501, 777})
    EXPECT_TRUE(seek_in(s(), "ODB", 1, Value(text::str(kod, 6)))) << "customer " << kod;
  // The partner ordered 2 of A and 1 of B. Had that been reserved, A would stand at 8 and B at 6;
  // only the central order's 3 of B are taken, 10 - 3 = 7.
  EXPECT_EQ(mg(kA, "stan_dp"), 10) << "partner orders reserve nothing";
  EXPECT_EQ(mg(kB, "stan_dp"), 7) << "three reserved for the central order";
  // A file that has been read is found under a changed extension: cso becomes _so and csz becomes
  // _sz.
  EXPECT_TRUE(fs::exists(dir_.path() / "import" / "01abcd_x._so"));
  EXPECT_TRUE(fs::exists(dir_.path() / "import" / "01abcd_x._sz"));
  EXPECT_TRUE(fs::exists(dir_.path() / "zam_xot" / "old" / (std::string(kStem) + "._MC")));
  const std::string answer = file_bytes(dir_.path() / "zam_xot" / (std::string(kStem) + ".ZMP"));
  EXPECT_NE(answer.find("B-1"), std::string::npos) << answer;
  EXPECT_NE(answer.find("C_SUM="), std::string::npos) << answer;

  // The day's documents: a sale at the desk with its invoice header, a
  // purchase in the register and a cash payment.
  scenario::Desk desk(cx_);
  // Retail value is 1 x 123 + 2 x 61.50 = 246, the amount the invoice header below must carry; net
  // it is 100 + 100, and 23% VAT adds 46.
  const scenario::Document sale =
      desk.sale("FV", {{kA, 1, 0, 100, 123, ""}, {kB, 2, 0, 50, 61.5, ""}}, day, 501);
  ASSERT_GT(sale.ne, 0);
  // The desk writes no invoice header, so the test adds it and ties it to the sale by entry
  // number, document number and registration time.
  append("FAKT", {{"magazyn", Value(1)},
                  {"num_ewid", Value(sale.ne, 0)},
                  {"data", Value(day)},
                  {"rodzaj", Value("V")},
                  {"faktura", Value(sale.number, 0)},
                  {"rok", Value(24)},
                  {"wartosc", Value(246.0, 2)},
                  {"platnik", Value(501)},
                  {"time_rej", Value(sale.tm)}});
  // The amounts have to agree for the posting to balance: 100 net and 8 VAT make 108.
  add("KST", {{"data", Value(day)},
              {"typ_zak", Value(1)},
              {"num_ewid", Value(1)},
              {"dokument", Value("F/1/2024")},
              {"z_dnia", Value(day)},
              {"wartosc_zl", Value(108.0, 2)},
              {"netto_08", Value(100.0, 2)},
              {"vat_08", Value(8.0, 2)},
              {"kontrahent", Value(7)},
              {"typ_koszt", Value("K1")},
              {"miesiac", Value(3)},
              {"rok", Value(2024)}});
  const Fields cash = {{"kasa", Value(1)},        {"data", Value(day)},
                       {"kwota", Value(80.0, 2)}, {"strona", Value("WN")},
                       {"typ_ktr", Value("O")},   {"kontrahent", Value(501)},
                       {"opis", Value("Wpłata")}, {"time_rej", Value(sale.tm)}};
  ASSERT_TRUE(data::open_kasa(cx_));
  append("OPK", cash);

  deks_hib(cx_, day, day, 0, 999999, true, true, true);
  const std::map<std::string, fs::path> files = {
      {"FS", dir_.path() / "deks" / posting_file_name(cx_, "FS", day)},
      {"FZ", dir_.path() / "dekz" / posting_file_name(cx_, "FZ", day)},
      {"FK", dir_.path() / "dekk" / posting_file_name(cx_, "FK", day)}};
  for (const auto& [kind, file] : files) {
    const std::string bytes = file_bytes(file);
    // A DBF header takes at least 32 bytes, so past this check bytes 0 (file type) and 29 (code
    // page mark) can be read.
    ASSERT_GT(bytes.size(), 32u) << kind << " " << file;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03) << kind;
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x64) << kind;
    const std::vector<std::string> docs = balance(file);
    // At least one document line and the closing code page line, which the loop below leaves out.
    ASSERT_GE(docs.size(), 2u) << kind;
    EXPECT_EQ(docs.back(), "CP cp852") << kind;
    for (size_t i = 0; i + 1 < docs.size(); ++i) {
      // Cut from the right, because a document's name may hold spaces itself. In "X|F 1 24600
      // 24600" the last space is at 11 and the one before at 5, so both amounts come out as 24600.
      const size_t sp = docs[i].rfind(' '), sp2 = docs[i].rfind(' ', sp - 1);
      EXPECT_EQ(docs[i].substr(sp2 + 1, sp - sp2 - 1), docs[i].substr(sp + 1))
          << kind << ": debit and credit of " << docs[i];
    }
  }
  EXPECT_EQ(dekrs2(cx_, cx_.clock().today()), 1) << "the sale's mark removed";

  cx_.vars->set("hib_rejzak", Value((dir_.path() / "rejestry").string()));
  // Month and year match the sale's date and the purchase's miesiac and rok, so both registers
  // have something to hold.
  gen_rejzak(cx_, 3, 2024);
  for (const char* t : {"REJ_SPR.DBF", "REJ_ZAK.DBF", "REJ_ADR.DBF"}) {
    const std::string bytes = file_bytes(dir_.path() / "rejestry" / t);
    ASSERT_GT(bytes.size(), 32u) << t;
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x64) << t;
    // Byte 4 is the lowest byte of the DBF record count, enough to show that a file with a handful
    // of records is not empty.
    EXPECT_GT(static_cast<unsigned char>(bytes[4]), 0) << t << " holds the month's documents";
  }
}

}  // namespace
}  // namespace qel::trade
