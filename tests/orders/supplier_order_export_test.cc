/*
 * Runs the supplier order export against a small database and compares the files it writes with
 * expected names, columns and bytes. The fixture stores the goods and settings, order() adds the
 * header of order 42 with its lines, run() picks the format letter and exports, and records() cuts
 * the resulting file into its records. Header and lines have to be in place before run(), which
 * reads them from the tables. Further tests cover refused exports, the counter behind format F's
 * file names, two stations exporting at once, and the xls workbook.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "orders/order_file_readers.h"
#include "orders/order_tables.h"
#include "orders/orders_fixture.h"
#include "orders/supplier_order_export.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/stations.h"

namespace qel::orders::testing {
namespace {

namespace fs = std::filesystem;
using ui::Answer;

// Priority defaults to "0", so {101, 1} is one piece of goods 101 at priority 0.
struct L {
  double indeks, ilosc;
  const char* priorytet = "0";
};

class ExportTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    shell::settings::load_group(cx_, shell::settings::groups::kPlz);
    // Nothing here creates the directory. The export makes it on its first write, which is why the
    // tests can delete it between two runs.
    out_ = dir_.path() / "eksport";
    trade::set_var(cx_, "plz_pth", Value(out_.string()));
    trade::set_var(cx_, "has_imie", Value("Jan"));
    trade::set_var(cx_, "has_nazwisko", Value("Kowalski"));
    // Goods 100 and 101 are a filled and a sparse case: 101 has neither uzup nor vat nor a stock
    // card. The text formats are expected to flag 100 with B and 101 with a question mark.
    goods(100, {{"kod_prod", Value("A 12-3")},
                {"nazwa", Value("Łożysko kulkowe")},
                {"uzup", Value(" B07")},
                {"vat", Value(23)}});
    goods(101, {{"kod_prod", Value("XYZ")}, {"nazwa", Value("Pasek")}});
    // stan 2 and stan_wz 9 give the unit cost of 4.5 expected in the workbook, and the place R1-P2
    // turns up in format D's line record.
    card(100, {{"lokal", Value("R1-P2")}, {"stan", Value(2.0, 3)}, {"stan_wz", Value(9.0, 2)}});
  }
  // Order 42 of 2024 under ZMA_D's pointer with its lines in RZMP_D.
  void order(const std::vector<L>& lines) {
    // The assertions return from this helper alone. A failure here marks the test as failed, but
    // the calling body still goes on to its export.
    ASSERT_TRUE(s().append_blank("ZMA_D"));
    ASSERT_TRUE(s().replace("ZMA_D", {{"zamowienie", Value(42)},
                                      {"rok", Value(24)},
                                      {"opis", Value("_01")},
                                      {"data", Value(day(2024, 3, 5))},
                                      {"num_ewid", Value(3)},
                                      {"godzina", Value("10:00")}}));
    ASSERT_TRUE(create_lines_copy(cx_, "RZMP_D", false));
    int lp = 0;
    for (const L& l : lines) {
      ASSERT_TRUE(s().append_blank("RZMP_D"));
      // Prices are the same on each line, so a cost of 3.25 in an output can be traced to the line
      // rather than to a stock card. licz_porz counts from 1 in the order given.
      ASSERT_TRUE(s().replace("RZMP_D", {{"indeks", Value(l.indeks, 0)},
                                         {"ilosc", Value(l.ilosc, 3)},
                                         {"priorytet", Value(l.priorytet)},
                                         {"cenar", Value(12.5, 2)},
                                         {"cenaz", Value(3.25, 2)},
                                         {"licz_porz", Value(++lp)}}));
    }
  }
  // The format travels in the variable plz_typ, not as an argument, so it has to be set before the
  // call. With the default choice format M writes 12340042.nbz, the same name as type S with
  // discount B.
  ExportResult run(const char* fmt, ExportChoice c = {}) {
    trade::set_var(cx_, "plz_typ", Value(fmt));
    return export_supplier_order(cx_, c);
  }
  // Binary mode keeps CR LF as two bytes on every platform, which the record check relies on. A
  // file that does not exist gives an empty string.
  std::string bytes(const std::string& name) {
    std::ifstream in(out_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Splits at CR LF and drops the separators. For "a\r\nb\r\n" the start moves 0, 3, 6 and ends on
  // the size 6; a last record without CR LF leaves it short and fails the check. An empty file
  // passes with no records, so the count needs a check of its own.
  std::vector<std::string> records(const std::string& name) {
    std::vector<std::string> out;
    const std::string b = bytes(name);
    size_t at = 0;
    for (size_t e; (e = b.find("\r\n", at)) != std::string::npos; at = e + 2)
      out.push_back(b.substr(at, e - at));
    EXPECT_EQ(at, b.size()) << "every record ends with CR LF";
    return out;
  }
  fs::path out_;
};

TEST_F(ExportTest, TheFileNamesOfOrder42) {
  order({{100, 1}});
  // The order number fills what the name leaves for it: 42 becomes 0042 after 1234, 042 after
  // 12345, 000042 when it stands alone, and 00042_24 with the year for the workbook.
  struct Case {
    const char* fmt;
    const char* typ;
    const char* rab;
    bool xls;
    const char* name;
  } cases[] = {{"M", "S", "B", false, "12340042.nbz"}, {"M", "S", "A", false, "12340042.naz"},
               {"M", "P", "A", false, "12340042.vaz"}, {"D", "S", "B", false, "12340042.nmb"},
               {"P", "S", "B", false, "12345042.TXT"}, {"C", "S", "B", false, "12345042.TXT"},
               {"S", "S", "B", false, "000042.TXT"},   {"N", "S", "B", false, "000042.TXT"},
               {"E", "S", "B", false, "000042.TXT"},   {"X", "S", "B", false, "000042.TXT"},
               {"S", "S", "B", true, "00042_24.xls"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + c.rab);
    // Several formats share 000042.TXT. A file left by the case before would satisfy the existence
    // check and would also make the export ask before replacing it.
    fs::remove_all(out_);
    ExportChoice ch;
    ch.typ_zam = c.typ;
    ch.rab = c.rab;
    ch.xls = c.xls;
    const ExportResult r = run(c.fmt, ch);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.file, c.name);
    EXPECT_TRUE(fs::exists(out_ / c.name));
  }
  ExportChoice p;
  choose_order_type(p, "P");
  EXPECT_EQ(p.rab, "A");
  // The same choice is used again, so this also shows that E replaces the A that P left behind.
  choose_order_type(p, "E");
  EXPECT_EQ(p.rab, "C");
}

TEST_F(ExportTest, EachLayoutWritesItsRecords) {
  // 2.5 tells the formats apart: S and M keep it as 2.50, while D and N round it up to 00003.
  order({{100, 2.5, "1"}, {101, 1}});
  ASSERT_TRUE(run("S").ok);
  auto s = records("000042.TXT");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].size(), 235u);
  EXPECT_EQ(s[0].substr(0, 28), "     100B|A 12-3            ");
  // Ł and ż take one byte each here (A3 and BF). In UTF-8 they would take two and push the later
  // columns out of place.
  EXPECT_EQ(s[0].substr(61, 13),
            "\xA3o\xBF"
            "ysko kulko")
      << "Windows-1250";
  EXPECT_EQ(s[0].substr(193, 9), "     2.50");
  EXPECT_EQ(s[1].substr(8, 1), "?");

  fs::remove_all(out_);
  ASSERT_TRUE(run("M").ok);
  // Priority 1 is written as T and priority 0 as N. The closing record carries the clerk's surname
  // and first name padded to 20.
  EXPECT_EQ(records("12340042.nbz"),
            (std::vector<std::string>{"B|A 12-3|     2.50|T", "?|XYZ|     1.00|N",
                                      "@|Kowalski Jan        |1.00|T"}));

  fs::remove_all(out_);
  ExportChoice d;
  d.dostawa = "09";
  d.zamienniki = false;
  ASSERT_TRUE(run("D", d).ok);
  auto dr = records("12340042.nmb");
  ASSERT_EQ(dr.size(), 3u);
  // The pieces add up to the fixed 48: 7 + 7 + 6 + 2 + 26. The delivery code 09 comes from the
  // choice.
  EXPECT_EQ(dr[0], "E023456" + std::string("0 00042") + "24_014" + "09" + std::string(26, ' '));
  // The blank inside "A 12-3" is dropped and the letter B goes in front of the code.
  EXPECT_EQ(dr[1], "E6BA12-3" + std::string(15, ' ') + "00003 S R1-P2     " + std::string(7, ' '));
  // Column 28 follows the five-digit quantity. It is blank for the priority 1 line above.
  EXPECT_EQ(dr[2].substr(28, 1), "B") << "priority 0";
  for (const std::string& r : dr) EXPECT_EQ(r.size(), 48u);

  fs::remove_all(out_);
  ASSERT_TRUE(run("N").ok);
  auto n = records("000042.TXT");
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].size(), 38u);
  EXPECT_EQ(n[0].substr(0, 16),
            "000000002024"
            "0042");
  EXPECT_EQ(n[0].substr(33), "00003");

  fs::remove_all(out_);
  ASSERT_TRUE(run("E").ok);
  auto e = records("000042.TXT");
  EXPECT_EQ(e[1].substr(0, 18), "123456|0000000042|");
  EXPECT_NE(e[1].find("|      1.00|Pasek"), std::string::npos);

  fs::remove_all(out_);
  ASSERT_TRUE(run("F").ok);
  auto f = records("RIC255001");
  ASSERT_EQ(f.size(), 2u);
  for (const std::string& r : f) EXPECT_EQ(r.size(), 163u);
  // The record ends here with the order number in six digits and the date 5 March 2024 as 240305.
  EXPECT_EQ(f[1].substr(0, 28), "RB91123456123456000042240305");
  EXPECT_EQ(f[1].substr(36, 13), "0000000000XYZ");
  // 3.25 is written in hundredths, filled with zeros to ten digits.
  EXPECT_EQ(f[1].substr(75, 10), "0000000325") << "the line's cost without a price list";
}

// What format M writes the dealer reader of the import reads back: every
// line with its quantity and priority, the closing record skipped.
TEST_F(ExportTest, AnMFileReadsBackThroughTheDealerReader) {
  order({{100, 2.5, "1"}, {101, 1}});
  ASSERT_TRUE(run("M").ok);
  // The reader takes the file's contents, not its path.
  const MbFile f = mb_file(bytes("12340042.nbz"), false);
  ASSERT_FALSE(f.damage);
  ASSERT_EQ(f.lines.size(), 2u);
  struct Row {
    const char* flag;
    const char* code;
    double ilosc;
    const char* priorytet;
  } rows[] = {{"B", "BA 12-3", 2.5, "1"}, {"?", "XYZ", 1, "0"}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(f.lines[i].flag, rows[i].flag);
    EXPECT_EQ(f.lines[i].code, text::pad_right(rows[i].code, 20)) << "a B flag's letter in front";
    EXPECT_EQ(f.lines[i].ilosc, rows[i].ilosc);
    EXPECT_EQ(f.lines[i].priorytet, rows[i].priorytet);
  }
}

TEST_F(ExportTest, SevenLinesInFormatPGiveTwoDataRecords) {
  std::vector<L> lines;
  // The seventh line no longer fits the first data record and opens a second, which the count at
  // the end of the leading record has to show.
  for (int i = 0; i < 7; ++i) lines.push_back({101, 2.5});
  order(lines);
  ASSERT_TRUE(run("P").ok);
  auto p = records("12345042.TXT");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].substr(0, 18), "S112345 42 42    2");
  for (const std::string& r : p) EXPECT_EQ(r.size(), 200u);
  // One slot is 27 wide: the code in 15, seven blanks, and the quantity in 5, with 2.5 rounded to
  // 3.
  EXPECT_EQ(p[2].substr(13, 27), "XYZ" + std::string(12, ' ') + std::string(7, ' ') + "3    ");
  EXPECT_EQ(p[2].substr(40, 27), std::string(27, ' ')) << "the other slots blank";
}

TEST_F(ExportTest, RefusalsWriteNothing) {
  // 123456 has six digits, one more than format D's quantity field holds.
  order({{100, 123456}});
  EXPECT_FALSE(run("D").ok) << "a quantity wider than its field";
  EXPECT_EQ(dialogs_->shown().back().text,
            "Wartość nie mieści się w polu pliku eksportu - eksport przerwany...");
  EXPECT_FALSE(fs::exists(out_ / "12340042.nmb"));
  // This is six characters long but has a blank inside, so a test of the length alone would let it
  // through.
  trade::set_var(cx_, "plz_frm", Value("12 456"));
  EXPECT_FALSE(run("F").ok);
  EXPECT_EQ(dialogs_->shown().back().text,
            "Tryb 'F' wymaga podania sześcioznakowego kodu dealera...");
  EXPECT_EQ(trade::var_num(cx_, "plz_nr"), 1) << "no counter taken";
}

TEST_F(ExportTest, TheFCounterIsKeptPerWarehouseAndAReplacementAsksFirst) {
  order({{101, 1}});
  // The reported name ends in a dot, while the file found on disk is plain RIC255001.
  EXPECT_EQ(run("F").file, "RIC255001.");
  EXPECT_EQ(run("F").file, "RIC255002.");
  // Set back to 1 so that the 3 expected below can come only from restore_plz, not from what the
  // two exports left in the variable.
  trade::set_var(cx_, "plz_nr", Value(1));
  restore_plz(cx_);
  EXPECT_EQ(trade::var_num(cx_, "plz_nr"), 3) << "the warehouse's file wins";
  ASSERT_TRUE(run("S").ok);
  // Answers are queued before the call that asks. The first export in format S found no file and
  // needed none.
  dialogs_->answer(Answer::No);
  EXPECT_FALSE(run("S").ok);
  EXPECT_NE(dialogs_->shown().back().text.find("już istnieje"), std::string::npos);
  dialogs_->answer(Answer::Yes);
  EXPECT_TRUE(run("S").ok);
}

// Two workstations as processes export in format F at once: each file takes
// its own counter value and the warehouse's counter ends past both.
TEST_F(ExportTest, TwoStationsExportingInFormatFTakeDistinctNumbers) {
  order({});
  // The record number is read before the tables are closed, as the workers need it to find the
  // header.
  const uint32_t rec = s().recno("ZMA_D");
  // This process lets go of the tables before the two workers open them.
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= 2; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), std::to_string(rec), out_.string()});
  const testkit::StationsRun run = testkit::run_stations(QEL_EXPORT_WORKER, dir_.path(), args);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.statuses, (std::vector<int>{0, 0}));
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(out_)) files.push_back(e.path().filename().string());
  // A directory is listed in no fixed order. Comparing the whole sorted list also rules out a
  // third file left behind.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"RIC255001", "RIC255002"}));
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  trade::set_var(cx_, "plz_nr", Value(1));
  restore_plz(cx_);
  EXPECT_EQ(trade::var_num(cx_, "plz_nr"), 3);
}

TEST_F(ExportTest, TheOneOffWorkbookHoldsTheLinesWithTheirCost) {
  order({{100, 2.5}, {101, 1}});
  ExportChoice c;
  // The workbook replaces the format's own file: M would write 12340042.nbz, but 00042_24.xls is
  // created.
  c.xls = true;
  ASSERT_TRUE(run("M", c).ok);
  EXPECT_EQ(dialogs_->shown().back().text,
            "Plik: " + out_.string() + "\\00042_24 został utworzony...");
  // Six text columns of 40 let the heading row and the numbers come in the same way; figures are
  // turned back with text::val.
  store::Structure f;
  for (int i = 0; i < 6; ++i) {
    store::FieldDef d;
    store::parse_field_line("K" + std::to_string(i) + ",C,40", d);
    f.push_back(d);
  }
  std::vector<std::vector<std::string>> rows;
  ASSERT_TRUE(transfer::append_from_xls(
      out_ / "00042_24.xls", f,
      [&](transfer::Row& r) {
        std::vector<std::string> cells;
        for (const Value& v : r) cells.push_back(text::rtrim(v.text()));
        rows.push_back(cells);
        return true;
      },
      cx_.errors()));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(text::upper(rows[0][5]), "CENAZ");
  EXPECT_EQ(rows[1][1], "A 12-3");
  // The cost comes from the stock card, stan_wz 9 over stan 2, and not from the line's own 3.25.
  EXPECT_EQ(text::val(rows[1][5]), 4.5) << "9 / 2";
  EXPECT_EQ(text::val(rows[2][5]), 0) << "no stock card";
}

}  // namespace
}  // namespace qel::orders::testing
