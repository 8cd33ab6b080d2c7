// Exchange rates: typed by hand for the manual symbols, the currency list
// rebuilt on closing, and the central bank's tables fetched from a local
// stand-in of the bank (pieces of 93 days, a range without tables, a broken
// answer) and from disk, each answer line checked before it is written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "prices/nbp_fetch.h"
#include "prices/nbp_rates.h"
#include "prices/rate_table.h"
#include "prices_fixture.h"

namespace qel::prices {
namespace {

namespace fs = std::filesystem;

// The result of from_ymd is dereferenced without a check, so pass real calendar dates only.
Date day(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

class Rates : public testing::PricesTest {
 protected:
  // Counts by walking the table; the callback returns true to keep the scan going to the end. The
  // comparison is exact, so the symbol must fill the waluta field.
  size_t rows(const std::string& sym) {
    size_t n = 0;
    s().scan(*s().area(s().area_of("TAB_KUR")), [&] {
      n += trade::txt(s(), "TAB_KUR", "waluta") == sym;
      return true;
    });
    return n;
  }
  std::vector<std::string> tb_wal() {
    std::vector<std::string> out;
    // The array's items count from 1, and a missing array gives an empty vector.
    const auto* a = cx_.vars->array("tb_wal");
    for (size_t i = 1; a && i <= a->rows(); ++i) out.push_back(a->item(i)->text());
    return out;
  }
};

TEST_F(Rates, SymbolsTypedByHand) {
  struct Case {
    const char* sym;
    const char* message;  // "" when saved
  } cases[] = {
      {"EU", "Uzupełnij dane..."},
      {"CZK",
       "Niedopuszczalny symbol waluty wprowadzanej ręcznie. Popraw lub pobierz z internetu pełną "
       "tabelę  NBP..."},
      {"CZL", ""},
      {"EUM", ""},
  };
  for (const Case& c : cases) {
    // Cleared per case, so that last() cannot return the message of the case before.
    dialogs_->clear();
    bool saved = save_rate(cx_, {c.sym, day(2024, 3, 1), "1/A", 0, 0, 4.3});
    EXPECT_EQ(saved, !*c.message) << c.sym;
    if (*c.message) {
      EXPECT_EQ(dialogs_->last().text, c.message) << c.sym;
    }
  }
  // CZL already has a row for 1 March, so this save overwrites it: the rate goes from 4.3 to 4.4
  // and the row count stays at 1.
  EXPECT_TRUE(save_rate(cx_, {"CZL", day(2024, 3, 1), "2/A", 1, 2, 4.4}));
  EXPECT_EQ(rows("CZL"), 1u) << "one row per currency and day";
  // The key of order 1 is the symbol followed directly by the date as dtoc writes it.
  ASSERT_TRUE(trade::seek_in(s(), "TAB_KUR", 1, Value("CZL" + text::dtoc(day(2024, 3, 1)))));
  EXPECT_DOUBLE_EQ(trade::num(s(), "TAB_KUR", "kurs_sr"), 4.4);
  auto listed = listed_rates(cx_, false);
  ASSERT_EQ(listed.size(), 1u) << "EUM is never listed";
  EXPECT_EQ(listed[0].waluta, "CZL");
  // The EUM row exists, saved in the loop above, and still cannot be deleted; the CZL call fails
  // because its only row is dated 1 March, not 2 March.
  EXPECT_FALSE(delete_rate(cx_, "EUM", day(2024, 3, 1)));
  EXPECT_FALSE(delete_rate(cx_, "CZL", day(2024, 3, 2)));
  // Neither refusal may get as far as the confirmation question. The empty() test comes first so
  // that last() is not called without a dialog.
  EXPECT_TRUE(dialogs_->shown().empty() ||
              dialogs_->last().text != "Jesteś pewien, że chcesz to usunąć?!");
}

TEST_F(Rates, ClosingRebuildsTheCurrencyList) {
  rebuild_tb_wal(cx_, false);
  EXPECT_EQ(tb_wal(), (std::vector<std::string>{"PLN", "EUR", "USD", "GBP", "SEK"}))
      << "no rows: unchanged";
  // USD comes twice for one day and again for the next, yet gives one entry in the sorted list;
  // the second argument of rebuild_tb_wal decides whether EUM is included.
  for (const char* sym : {"USD", "EUM", "CHF", "USD"})
    ASSERT_TRUE(rate_row(cx_, sym, day(2024, 3, 1), ""));
  rate_row(cx_, "USD", day(2024, 3, 2), "");
  rebuild_tb_wal(cx_, false);
  EXPECT_EQ(tb_wal(), (std::vector<std::string>{"CHF", "USD"}));
  rebuild_tb_wal(cx_, true);
  EXPECT_EQ(tb_wal(), (std::vector<std::string>{"CHF", "EUM", "USD"}));
}

TEST(ThreeMonths, TheEarliestFromDate) {
  // The limit is the first day of the month three months back: December gives 1 September, and
  // February 2024 crosses the year to 1 November 2023.
  EXPECT_EQ(earliest_from(day(2024, 12, 21)), day(2024, 9, 1));
  EXPECT_EQ(earliest_from(day(2024, 2, 10)), day(2023, 11, 1));
  // A piece counts both its ends: 31 + 29 + 31 days to the end of March and 2 in April make 93, so
  // the first ends on 2 April and the second starts the day after, without overlap. A reversed
  // range gives no pieces.
  auto r = nbp_ranges(day(2024, 1, 1), day(2024, 4, 10));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].second, day(2024, 4, 2));
  EXPECT_EQ(r[1].first, day(2024, 4, 3));
  EXPECT_TRUE(nbp_ranges(day(2024, 2, 1), day(2024, 1, 1)).empty());
}

TEST_F(Rates, RefreshRefusesMoreThanThreeMonths) {
  NbpRates w(cx_);
  w.to = day(2024, 12, 21);
  // One day before the limit of 1 September that belongs to 21 December.
  w.from = day(2024, 8, 31);
  EXPECT_FALSE(w.refresh());
  EXPECT_EQ(dialogs_->last().text, "Co najwyżej trzy miesiące...");
}

// EUR appears in both tables, USD only in A and NOK only in C, which lets a test see rows merged
// as well as rows filled from one side. Table A has a single mid rate, table C a bid and an ask.
const char* kTableA = R"([{"table":"A","no":"044/A/NBP/2024","effectiveDate":"2024-03-04",
 "rates":[{"currency":"euro","code":"EUR","mid":4.3215},{"currency":"dolar","code":"USD","mid":3.98}]}])";
const char* kTableC = R"([{"table":"C","no":"044/C/NBP/2024","effectiveDate":"2024-03-04",
 "rates":[{"currency":"euro","code":"EUR","bid":4.28,"ask":4.36},{"currency":"korona","code":"NOK","bid":0.37,"ask":0.38}]}])";

// Runs a local Python server as a child process for the length of a test. It serves the files that
// answer() puts under root, logs the requests that asked() returns, and announces its port through
// a file.
class BankServer : public Rates {
 protected:
  void SetUp() override {
    Rates::SetUp();
    root = dir_.path() / "bank";
    fs::create_directories(root / "A");
    fs::create_directories(root / "C");
    pid_ = fork();
    if (pid_ == 0) {
      execlp("/usr/bin/python3", "python3", QEL_SOURCE_DIR "/tests/prices/fixtures/nbp_server.py",
             root.c_str(), (dir_.path() / "port").c_str(), (dir_.path() / "log").c_str(),
             static_cast<char*>(nullptr));
      // Reached only if exec fails. _exit ends the child at once, without running the exit
      // handlers or flushing the buffers it inherited from the test process.
      _exit(127);
    }
    // Waits for the port file for at most 200 x 25 ms, about 5 seconds, since base cannot be built
    // without the port.
    for (int i = 0; i < 200 && !fs::exists(dir_.path() / "port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    base = "http://127.0.0.1:" + testkit::read_file(dir_.path() / "port");
  }
  void TearDown() override {
    // pid_ is -1 before the fork and after a failed one, and kill(-1) would signal every process
    // the user may signal. waitpid then reaps the child so that no zombie stays behind.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    Rates::TearDown();
  }
  // The range is written "from_to" and becomes the file name, e.g. A/2024-03-04_2024-06-04.json;
  // another extension, such as ".fail", makes the server answer differently.
  void answer(const char* typ, const char* range, const std::string& body,
              const char* ext = ".json") {
    testkit::write_file(root / typ / (std::string(range) + ext), body);
  }
  std::string asked() { return testkit::read_file(dir_.path() / "log"); }
  fs::path root;
  std::string base;
  pid_t pid_ = -1;
};

TEST_F(BankServer, PiecesOf93DaysATableMissingAndBothTablesInOneRow) {
  // 4 March to 4 June is 28 + 30 + 31 + 4 = 93 days. The second piece, 5 to 10 June, gets no
  // answer file, and the fetch must still succeed with what the first one gave.
  answer("A", "2024-03-04_2024-06-04", kTableA);
  answer("C", "2024-03-04_2024-06-04", kTableC);
  auto file = fetch_nbp(day(2024, 3, 4), day(2024, 6, 10), base);
  ASSERT_TRUE(file);
  EXPECT_EQ(asked(),
            "/A/2024-03-04/2024-06-04/?format=json\n/A/2024-06-05/2024-06-10/?format=json\n"
            "/C/2024-03-04/2024-06-04/?format=json\n/C/2024-06-05/2024-06-10/?format=json\n");
  struct stat st {};
  ASSERT_EQ(stat(file->parent_path().c_str(), &st), 0);
  // The answer lies in a folder that its owner alone can enter.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string text = testkit::read_file(*file);
  EXPECT_LT(text.find("A\t2024.03.04\t044/A/NBP/2024\tUSD"), text.find("C\t2024.03.04"))
      << "A lines first";
  AnswerRead r = read_answer(cx_, *file);
  // Removes the folder along with the file, as the next check shows, so the text had to be read
  // before this.
  remove_answer(*file);
  EXPECT_FALSE(fs::exists(file->parent_path()));
  EXPECT_EQ(r.lines, 4);
  EXPECT_EQ(r.skipped, 0);
  ASSERT_TRUE(trade::seek_in(s(), "TAB_KUR", 1, Value("EUR" + text::dtoc(day(2024, 3, 4)))));
  // The two EUR lines meet in one row: the mid rate and the table number come from A, the bid and
  // the ask from C.
  EXPECT_DOUBLE_EQ(trade::num(s(), "TAB_KUR", "kurs_sr"), 4.3215);
  EXPECT_DOUBLE_EQ(trade::num(s(), "TAB_KUR", "kurs_kd"), 4.28);
  EXPECT_DOUBLE_EQ(trade::num(s(), "TAB_KUR", "kurs_sd"), 4.36);
  EXPECT_EQ(text::rtrim(trade::txt(s(), "TAB_KUR", "tabela")), "044/A/NBP/2024");
  ASSERT_TRUE(trade::seek_in(s(), "TAB_KUR", 1, Value("NOK" + text::dtoc(day(2024, 3, 4)))));
  // NOK has no A line, so its mid rate stays 0.
  EXPECT_DOUBLE_EQ(trade::num(s(), "TAB_KUR", "kurs_sr"), 0);
  EXPECT_EQ(text::alltrim(trade::var_text(cx_, "wal_k1")), "EUR");
  // EUR and USD take the first two slots from table A; EUR in table C takes no second slot, which
  // leaves the third for NOK.
  EXPECT_EQ(text::alltrim(trade::var_text(cx_, "wal_k3")), "NOK") << "slots in the answer's order";
}

TEST_F(BankServer, ABrokenAnswerOrAFailureLeavesNoFile) {
  struct Case {
    const char* body;
    const char* ext;
  } cases[] = {{"[{\"no\":\"1\"", ".json"},
               {"{\"no\":\"1\"}", ".json"},
               {R"([{"no":"1","effectiveDate":"2024-3-4","rates":[]}])", ".json"},
               {R"([{"no":"1","effectiveDate":"2024-03-04","rates":[{"code":"EUR"}]}])", ".json"},
               {"", ".fail"}};
  for (const Case& c : cases) {
    // Emptied per case, so that an answer left by the case before cannot be served.
    fs::remove_all(root / "A");
    fs::create_directories(root / "A");
    answer("A", "2024-03-04_2024-03-04", c.body, c.ext);
    EXPECT_FALSE(fetch_nbp(day(2024, 3, 4), day(2024, 3, 4), base)) << c.body;
  }
  set("has_folder", Value(""));
  // Points the window's own fetch at the local server, where the last case's failure is still in
  // place; unset afterwards so that later tests in this process do not inherit it.
  setenv("QEL_NBP_URL", base.c_str(), 1);
  NbpRates w(cx_);
  EXPECT_FALSE(w.fetch(day(2024, 3, 4), day(2024, 3, 4)));
  unsetenv("QEL_NBP_URL");
  EXPECT_EQ(dialogs_->last().text, "Nie uzyskano odpowiedzi...");
  EXPECT_EQ(s().reccount("TAB_KUR"), 0u);
}

TEST(BankAddress, OnlyHttpsLeavesThisMachine) {
  EXPECT_FALSE(fetch_nbp(day(2024, 3, 4), day(2024, 3, 4), "http://example.invalid/api"));
  EXPECT_FALSE(fetch_nbp(day(2024, 3, 4), day(2024, 3, 4), "ftp://127.0.0.1/api"));
}

// A damaged answer is refused whole: no rate row, no name slot, and where.
TEST_F(Rates, ADamagedAnswerIsRefusedWhole) {
  // A complete line: seven fields parted by tabs and ended by CR LF. Placed before the damage, it
  // shows that even a good first line is not written.
  const std::string good = "A\t2024.03.04\t1/A\tEUR\teuro\t4.30\t0\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    size_t line;
  } cases[] = {
      {"cut short", good + "A\t2024.03.04\t1/A\tUSD\tdol", 2},
      {"a line of NULs", good + std::string(20, '\0') + "\r\n", 2},
      {"CR-only line ends", "A\t2024.03.04\t1/A\tEUR\teuro\t4.30\t0\rA\r", 1},
      {"a 40-digit rate",
       good + "A\t2024.03.04\t1/A\tUSD\tdolar\t" + std::string(40, '9') + "\t0\r\n", 2},
  };
  const fs::path f = dir_.path() / "answer.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::write_file(f, c.bytes);
    const uint32_t rows = s().reccount("TAB_KUR");
    const AnswerRead r = read_answer(cx_, f);
    ASSERT_TRUE(r.damage);
    EXPECT_EQ(r.damage->line, c.line);
    EXPECT_EQ(r.lines, 0);
    EXPECT_EQ(s().reccount("TAB_KUR"), rows);
    // exists() is asked first so that get() is not called for a variable that was never set.
    EXPECT_FALSE(cx_.vars->exists("wal_k1") && cx_.vars->get("wal_k1").text() == "EUR");
  }
}

TEST_F(Rates, BadAnswerLinesAreSkippedAndCounted) {
  fs::path f = dir_.path() / "answer.txt";
  // Unlike damage, a bad field costs just its own line. The five skipped have month 13, a
  // lower-case symbol, a negative rate, a two-letter table type and a missing last field; the
  // first EUR line is the one row written.
  testkit::write_file(f,
                      "A\t2024.03.04\t1/A\tEUR\teuro\t4.30\t0\r\n"
                      "A\t2024.13.04\t1/A\tUSD\tdolar\t4.00\t0\r\n"
                      "A\t2024.03.04\t1/A\tusd\tdolar\t4.00\t0\r\n"
                      "C\t2024.03.04\t1/C\tGBP\tfunt\t-5\t5\r\n"
                      "AB\t2024.03.04\t1/A\tCHF\tfrank\t4\t0\r\n"
                      "C\t2024.03.04\t1/C\tEUR\teuro\t4.2\r\n");
  AnswerRead r = read_answer(cx_, f);
  EXPECT_EQ(r.lines, 1);
  EXPECT_EQ(r.skipped, 5);
  EXPECT_EQ(s().reccount("TAB_KUR"), 1u);
}

TEST_F(Rates, AFileBaseAndTheExport) {
  // A file: base is laid out as type/from/to/index.json, not with the joined range name the local
  // server uses.
  fs::create_directories(dir_.path() / "disk/A/2024-03-04/2024-03-04");
  testkit::write_file(dir_.path() / "disk/A/2024-03-04/2024-03-04/index.json", kTableA);
  auto file =
      fetch_nbp(day(2024, 3, 4), day(2024, 3, 4), "file:" + (dir_.path() / "disk").string());
  ASSERT_TRUE(file);
  EXPECT_EQ(read_answer(cx_, *file).lines, 2);
  remove_answer(*file);
  set("has_folder", Value("USER"));
  NbpRates w(cx_);
  // The choice is passed as a display line with blanks and a name; the symbol is picked out of it
  // and ends up in the file name.
  w.choose("  USD  -  dolar");
  fs::path x = w.export_table();
  EXPECT_EQ(x.filename(), "tab_kur_USD.xls");
  std::string out;
  ASSERT_EQ(testkit::run_command("/usr/bin/python3 -c \"import xlrd,sys; "
                                 "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                                 "print(s.nrows, s.cell_value(0,0), s.cell_value(1,0))\" " +
                                     x.string(),
                                 &out),
            0)
      << out;
  // Three rows are the heading and the two rates read above, with USD in the first row under the
  // heading.
  EXPECT_EQ(out, "3 waluta USD\n");
}

TEST_F(Rates, AnExportOverOneSheetKeepsTheNewestRates) {
  static_assert(kSheetRows == 16383);
  constexpr size_t kRows = 12, kSheet = 5;  // as 16,383 rows of a sheet would be cut
  const size_t rows = kRows;
  // Consecutive days from 1 January 1990 on, so the twelfth and newest row is 12 January.
  for (size_t i = 0; i < rows; ++i) {
    ASSERT_TRUE(s().append_blank("TAB_KUR"));
    s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                            {"data", Value(day(1990, 1, 1).plus_days(static_cast<int>(i)))},
                            {"kurs_sr", Value(1)}});
  }
  set("has_folder", Value("USER"));
  NbpRates w(cx_);
  fs::path x = w.export_table(kSheet);
  ASSERT_FALSE(x.empty());
  // 12 rows less the 5 that fit leave 7 out.
  EXPECT_NE(dialogs_->last().text.find("pominięto najstarszych kursów: 7"), std::string::npos)
      << dialogs_->last().text;
  std::string out;
  ASSERT_EQ(
      testkit::run_command("/usr/bin/python3 -c \"import xlrd,sys; "
                           "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                           "print(s.nrows, xlrd.xldate_as_tuple(s.cell_value(1,1), 0)[:3])\" " +
                               x.string(),
                           &out),
      0)
      << out;
  // The first row under the heading must carry the newest date, so the expected output is "6
  // (1990, 1, 12)": five rates plus the heading.
  const Date newest = day(1990, 1, 1).plus_days(static_cast<int>(rows) - 1);
  EXPECT_EQ(out, std::to_string(kSheet + 1) + " (" + std::to_string(newest.year()) + ", " +
                     std::to_string(newest.month()) + ", " + std::to_string(newest.day()) + ")\n");
}

}  // namespace
}  // namespace qel::prices
