// The accounting export and the VAT registers: account forms, file names,
// the day and register files read back by an outside DBF reader
// (python3-dbf), the marks and their removal, the printed registers read
// back from their PDFs.
#include "trade/accounting/day_postings.h"

#include <sys/stat.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/text/format.h"
#include "trade/accounting/vat_registers.h"
#include "trade/held_locks.h"
#include "trade/trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// Reads a posting file with python3-dbf: one "L symbol|dokument|strona|konto|kwota|opis"
// line per record, then "D symbol|dokument|debit|credit" per document.
const char* kReader = R"(import os, shutil, sys, tempfile, dbf
copy = os.path.join(tempfile.mkdtemp(), 'posting.dbf')
shutil.copy(sys.argv[1], copy)
t = dbf.Table(copy)
t.open()
docs = {}
for r in t:
    k = r.symbol.strip() + '|' + r.dokument.strip()
    print('L ' + '|'.join([k, r.strona.strip(), r.konto, '%.2f' % r.kwota, r.opis.strip()]))
    d = docs.setdefault(k, [0, 0])
    d[0 if r.strona == 'WN' else 1] += round(r.kwota * 100)
for k, (wn, ma) in docs.items():
    print('D %s|%d|%d' % (k, wn, ma))
print('CP ' + t.codepage.name)
)";

// Tests put documents in with fill(), export them with run() and then look at three things: the
// files through read_back(), the marks through marks() and the last dialog. The VAT register tests
// build on the same documents, so a change in fill() reaches their expected totals too.
class AccountingExportTest : public testing::TradeTest {
 protected:
  const Date day = *Date::from_ymd(2024, 5, 31);
  // Base of the registration times: a document's key holds its registration second, so invoices
  // are set apart from it by their number.
  const DateTime at = *DateTime::from_parts(2024, 5, 31, 10, 0, 0);

  void SetUp() override {
    TradeTest::SetUp();
    for (const char* k : {"dekz", "dekk", "plkont"})
      cx_.vars->set(std::string("hib_") + k, Value((dir_.path() / k).string()));
    cx_.vars->set("hib_deks", Value("deks"));  // a folder of the data folder
    // read_back() runs this script from the data folder, so it has to be there before a test reads
    // a file.
    std::ofstream(dir_.path() / "reader.py") << kReader;
  }

  // An invoice at 10:00 + `n` seconds, its lines as {index, quantity, price, rate}.
  void invoice(double ne, double payer, double gross,
               const std::vector<std::array<double, 4>>& lines) {
    // The lines and their HIB_KLS records below repeat this time along with the number and the
    // day; a line with another time would not belong to the invoice.
    const DateTime t = at.plus_msecs(static_cast<int64_t>(ne) * 1000);
    ASSERT_TRUE(s().append_blank("FAKT"));
    // The invoice number is the entry number plus 122: entry 1 goes out as 123/24/A, from faktura,
    // rok and opis.
    ASSERT_TRUE(s().replace("FAKT", {{"magazyn", Value(1)},
                                     {"num_ewid", Value(ne, 0)},
                                     {"data", Value(day)},
                                     {"rodzaj", Value("V")},
                                     {"faktura", Value(ne + 122, 0)},
                                     {"rok", Value(24)},
                                     {"opis", Value("A")},
                                     {"termin", Value(day.plus_days(14))},
                                     {"wartosc", Value(gross, 2)},
                                     {"platnik", Value(payer, 0)},
                                     {"time_rej", Value(t)}}));
    for (const auto& l : lines) {
      ASSERT_TRUE(s().append_blank("OBR"));
      ASSERT_TRUE(s().replace("OBR", {{"indeks", Value(l[0], 0)},
                                      {"ilosc", Value(l[1])},
                                      {"cenar", Value(l[2])},
                                      {"vat", Value(l[3], 0)},
                                      {"num_ewid", Value(ne, 0)},
                                      {"data", Value(day)},
                                      {"time_rej", Value(t)}}));
      // The class decides the sales account: index 3 is of class U01, any other of T01, and fill()
      // gives the two classes different accounts in TPK.
      add("HIB_KLS", {{"magazyn", Value(1)},
                      {"num_ewid", Value(ne, 0)},
                      {"data", Value(day)},
                      {"time_rej", Value(t)},
                      {"indeks", Value(l[0], 0)},
                      {"klasa", Value(l[0] == 3 ? "U01" : "T01")}});
    }
  }

  // The caller gives net and VAT in `amounts` under the names of their rates, and they are added
  // after the common fields. Nothing here checks them against `gross`; a document that is to
  // balance needs fitting numbers, as 100.00 and 7.00 for 107.00.
  void purchase(double ne, int type, double supplier, double gross, const Fields& amounts) {
    Fields f = {{"data", Value(day)},
                {"typ_zak", Value(type)},
                {"num_ewid", Value(ne, 0)},
                {"dokument", Value("F/" + int_text(ne) + "/2024")},
                {"z_dnia", Value(day.plus_days(-2))},
                {"termin", Value(day.plus_days(30))},
                {"wartosc_zl", Value(gross, 2)},
                {"kontrahent", Value(supplier, 0)},
                {"tresc", Value("Materiały biurowe")},
                {"typ_koszt", Value("K1")},
                {"miesiac", Value(day.month())},
                {"rok", Value(day.year())}};
    f.insert(f.end(), amounts.begin(), amounts.end());
    add("KST", f);
  }

  void fill() {
    // Accounts are given here in different lengths on purpose of the check that follows: 730 and
    // 731-0000 both go out filled up with zeros, as 730-0000-000000 and 731-0000-000000.
    add("TPK", {{"kategoria", Value("S")}, {"kod", Value("T01")}, {"konto_4", Value("730")}});
    add("TPK", {{"kategoria", Value("S")}, {"kod", Value("U01")}, {"konto_4", Value("731-0000")}});
    add("TPK", {{"kategoria", Value("Z")},
                {"kod", Value("K1")},
                {"konto_4", Value("401-0000-000000")},
                {"konto_5", Value("501-0000-000000")}});
    // 5 % and 8 % beside 23 %: every taxed rate goes to the VAT account.
    invoice(1, 57, 444, {{{1, 2, 50, 5}, {2, 1, 200, 8}, {3, 1, 100, 23}}});
    // The gross lies 7.00 above its lines: the rest is credited to no account.
    invoice(2, 12345, 130, {{{1, 1, 100, 23}}});
    // The three purchases differ in type: 1 is posted against a supplier with its VAT, 5 against a
    // worker without VAT, and 4 is not posted at all and must stay unmarked.
    purchase(5, 1, 12, 107, {{"netto_07", Value(100.0, 2)}, {"vat_07", Value(7.0, 2)}});
    purchase(6, 5, 3, 50, {});
    purchase(7, 4, 12, 99, {{"netto_23", Value(99.0, 2)}});
    const Fields cash = {{"kasa", Value(1)},        {"data", Value(day)},
                         {"kwota", Value(80.0, 2)}, {"strona", Value("WN")},
                         {"typ_ktr", Value("O")},   {"kontrahent", Value(57)},
                         {"opis", Value("Wpłata")}, {"time_rej", Value(at)}};
    // The operation goes in through the area OPK when one is open and into OPER_KAS otherwise, so
    // the tests hold whichever way the fixture has set up the cash table.
    if (s().area_of("OPK")) {
      ASSERT_TRUE(s().append_blank("OPK"));
      ASSERT_TRUE(s().replace("OPK", cash));
    } else {
      add("OPER_KAS", cash);
    }
  }

  // The same day twice makes it an export of one day. The three flags at the end choose sales,
  // purchases and cash, in this order.
  void run() { deks_hib(cx_, day, day, 0, 999999, true, true, true); }

  // The reader's output for a posting file.
  std::set<std::string> read_back(const fs::path& file) {
    // A set forgets the order and folds equal lines into one, so callers can ask whether a line is
    // there but not how often. Where order or repetition matters, the day file is opened as a
    // table instead.
    std::set<std::string> out;
    const std::string cmd =
        "/usr/bin/python3 '" + (dir_.path() / "reader.py").string() + "' '" + file.string() + "'";
    // Just the script's standard output is read. If Python or its dbf module fails, the set comes
    // back empty and the callers' checks for the code page and the lines fail.
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[512];
      std::string line;
      while (fgets(buf, sizeof buf, p)) {
        line = buf;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        out.insert(line);
      }
      pclose(p);
    }
    return out;
  }

  std::string last_message() {
    // Dialogs add up over a test, so after several runs this is the message of the latest one; it
    // is empty when none was shown.
    return dialogs_->shown().empty() ? "" : dialogs_->shown().back().text;
  }
  std::string last_title() {
    return dialogs_->shown().empty() ? "" : dialogs_->shown().back().title;
  }
  // Gives the export dates in record order, an empty date for a document without a mark. Source Z
  // is read from KST, where every purchase has a record whether marked or not; S and K come from
  // HIB_ZNAK, which has records just for what was marked at some time.
  std::vector<Date> marks(const char* source) {
    std::vector<Date> out;
    store::UseOptions uo;
    uo.alias = "SEEN";
    uo.area = kSpareArea;
    // The table is opened a second time under another alias, so the record pointer of the area the
    // export works with is not moved. The spare area is closed again at the end because other
    // tests use it as well.
    uo.again = true;
    const bool kst = std::string(source) == "Z";
    EXPECT_TRUE(s().use(kst ? "KST" : "HIB_ZNAK", uo));
    for (s().go_top("SEEN"); !s().eof("SEEN"); s().skip(1, "SEEN"))
      if (kst || txt(s(), "SEEN", "zrodlo") == source)
        out.push_back(val(s(), "SEEN", "data_dek").date());
    s().close(kSpareArea);
    return out;
  }
};

TEST_F(AccountingExportTest, ContractorAccounts) {
  struct Case {
    const char* kind;
    double code;
    const char* analytic;
    const char* account;
  };
  // With the analytic part 0000 a code of up to four digits takes the middle group, 57 giving
  // 201-0057-000000, and a longer one the last group, 12345 giving 201-0000-012345. With another
  // analytic part, 0100, that part is the middle and the code always goes last. An unknown kind
  // gives zeros and no code.
  const Case cases[] = {
      {"O", 57, "0000", "201-0057-000000"},    {"O", 57, "0100", "201-0100-000057"},
      {"O", 12345, "0000", "201-0000-012345"}, {"D", 9999, "0000", "202-9999-000000"},
      {"P", 3, "0000", "234-0003-000000"},     {"X", 3, "0000", "000-0000-000000"}};
  for (const Case& c : cases) {
    // All three settings get the same value, so a case need not know which of them its kind reads.
    for (const char* v : {"hib_odb_an", "hib_dst_an", "hib_prac_an"})
      cx_.vars->set(v, Value(c.analytic));
    EXPECT_EQ(def_knt(cx_, c.kind, c.code), c.account) << c.kind << " " << c.code;
  }
  // For 31 May 2024 the digits after the prefix are 040531, not 240531.
  EXPECT_EQ(posting_file_name(cx_, "FS", day), "FS040531.HIB");
}

// A sales document's key: the entry number right aligned in 6, the DTOS of
// the date and of the registration, the second of the day in 5 digits;
// what fits no width goes as the parts give it.
TEST_F(AccountingExportTest, SalesLineKeys) {
  const Date d = *Date::from_ymd(2024, 5, 31);
  // The registration lies a day before the document, so a key with the two dates exchanged would
  // be seen. One second before midnight is the largest second of a day, 86399, and fills all 5
  // digits.
  const DateTime t = *DateTime::from_parts(2024, 5, 30, 23, 59, 59);
  struct Case {
    double ne;
    Date day;
    DateTime at;
    // The cases go to the edges: 1000000 does not fit 6 places and turns to asterisks, 12.5 is
    // rounded to 13, empty dates leave 8 blanks each, and 1500 ms count as second 1, cut and not
    // rounded. Each key is 27 characters long.
    const char* key;
  } cases[] = {
      {42, d, t, "    42202405312024053086399"},
      {0, d, t, "     0202405312024053086399"},
      {999999, d, DateTime(d, 0),
       "9999992024053120240531"
       "00000"},
      {1000000, d, t, "******202405312024053086399"},
      {-5, d, t, "    -5202405312024053086399"},
      {12.5, d, t, "    13202405312024053086399"},
      {7, Date(), DateTime(), "     7                00000"},
      {7, d, DateTime(d, 1500),
       "     72024053120240531"
       "00001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ne);
    EXPECT_EQ(sales_line_key(c.ne, c.day, c.at), c.key);
    // For whole numbers from 0 to 999999 with a date, the key is also compared with one put
    // together by the general text functions. The other cases are held to their literal alone.
    if (c.ne >= 0 && c.ne <= 999999 && c.ne == static_cast<int>(c.ne) && !c.day.empty())
      EXPECT_EQ(sales_line_key(c.ne, c.day, c.at), text::str(c.ne, 6) + c.day.dtos() +
                                                       c.at.date().dtos() +
                                                       zero_filled(c.at.msecs() / 1000, 5));
  }
}

TEST_F(AccountingExportTest, ProceduresByName) {
  for (const char* name :
       {"deks_hib", "dekrs", "dekrz", "dekrk", "def_knt", "deks_hib2", "dekrs2", "dekrz2", "dekrk2",
        "def_hib", "gen_rejzak", "rej_spr", "rej_zak", "rej_kli"})
    EXPECT_NE(cx_.registry().find(name), nullptr) << name;
  std::vector<Value> args = {Value("O"), Value(100)};
  // 100 fits four digits and so takes the middle group, as 57 does in the account test.
  EXPECT_EQ((*cx_.registry().find("def_knt"))(cx_, args).text(), "201-0100-000000");
  // Alone, a day loop writes its file and says nothing.
  fill();
  // The count of dialogs is taken before the call and compared after it; the last message alone
  // could not tell silence from the same text shown again.
  const size_t before = dialogs_->shown().size();
  // Called by itself, the loop gets its folder as the third argument and does not need the export
  // around it.
  std::vector<Value> loop = {Value(day), Value(day), Value((dir_.path() / "dekk").string())};
  EXPECT_EQ((*cx_.registry().find("dekrk"))(cx_, loop).number(), 1);
  EXPECT_TRUE(fs::exists(dir_.path() / "dekk" / "FK040531.HIB"));
  EXPECT_EQ(dialogs_->shown().size(), before);
}

TEST_F(AccountingExportTest, DayFilesBalanceAndReadBack) {
  fill();
  run();
  // One file for each source: sales, purchases and cash, all for the one day.
  EXPECT_EQ(last_title(), "Plików: 3");
  EXPECT_EQ(last_message(), "Dekrety zostały wygenerowane...");

  for (const char* name : {"deks/FS040531.HIB", "dekz/FZ040531.HIB", "dekk/FK040531.HIB"}) {
    std::ifstream in(dir_.path() / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 32u) << name;
    // In a DBF header byte 0 is the kind of table and byte 29 the mark of its code page. The
    // outside reader takes this mark for cp852, which the Polish letters in the descriptions
    // depend on.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03) << name;
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x64) << name;
    const auto rows = read_back(dir_.path() / name);
    EXPECT_TRUE(rows.count("CP cp852")) << name;
    int docs = 0;
    for (const std::string& r : rows) {
      if (!r.starts_with("D ")) continue;
      ++docs;
      // The two sums are cut off from the right end, so nothing in front of them matters. They are
      // in hundredths: invoice 1 gives 44400 on both sides, its 444.00 debit against 300.00,
      // 100.00 and 44.00.
      const auto bar = r.rfind('|');
      const auto bar2 = r.rfind('|', bar - 1);
      EXPECT_EQ(r.substr(bar2 + 1, bar - bar2 - 1), r.substr(bar + 1)) << r;
    }
    // Without this a file with no documents would pass the balance check, having nothing to
    // compare.
    EXPECT_GT(docs, 0) << name;
  }

  // The number right-aligned in 5 positions, as the description shows it.
  const auto sales = read_back(dir_.path() / "deks/FS040531.HIB");
  // Lines are summed by account: the 100.00 and 200.00 of class T01 make one credit of 300.00, and
  // 5.00, 16.00 and 23.00 of VAT one of 44.00. Invoice 2 has 123.00 in its lines, so 7.00 of its
  // 130.00 goes to the account of zeros and the document still balances.
  for (const char* want : {"L FV|123/24/A|WN|201-0057-000000|444.00|FV  123/24/A 24.05.31",
                           "L FV|123/24/A|MA|730-0000-000000|300.00|FV  123/24/A",
                           "L FV|123/24/A|MA|731-0000-000000|100.00|FV  123/24/A",
                           "L FV|123/24/A|MA|222-0000-000000|44.00|FV  123/24/A",
                           "L FV|124/24/A|WN|201-0000-012345|130.00|FV  124/24/A 24.05.31",
                           "L FV|124/24/A|MA|000-0000-000000|7.00|FV  124/24/A"})
    EXPECT_TRUE(sales.count(want)) << want;
  const auto buys = read_back(dir_.path() / "dekz/FZ040531.HIB");
  // The cost of purchase 5 is posted by kind and by place, so account 490 balances the second
  // posting. The credits are 107.00 and 100.00; of the debits 100.00 and 7.00 are asked for here,
  // and the rest is covered by the balance check above.
  for (const char* want : {"L FZ|F/5/2024|MA|202-0012-000000|107.00|5< Materiały biurowe",
                           "L FZ|F/5/2024|MA|490-0000-000000|100.00|5< Materiały biurowe",
                           "L FZ|F/5/2024|WN|501-0000-000000|100.00|5< Materiały biurowe",
                           "L FZ|F/5/2024|WN|221-0000-000000|7.00|5< Materiały biurowe",
                           "L UZ|F/6/2024|MA|234-0003-000000|50.00|6< Materiały biurowe"})
    EXPECT_TRUE(buys.count(want)) << want;
  for (const std::string& r : buys) {
    EXPECT_EQ(r.find("F/7/2024"), std::string::npos) << "type 4 is not posted: " << r;
    EXPECT_EQ(r.find("UZ|F/6/2024|WN|221"), std::string::npos) << "no VAT for workers: " << r;
  }
  // One cash operation makes two lines of 80.00, one for the customer and one for the desk. The
  // document is the cash report, named by the desk number and the day, not the single operation.
  const auto cash = read_back(dir_.path() / "dekk/FK040531.HIB");
  EXPECT_TRUE(cash.count("L RK|01-24.05.31|MA|201-0057-000000|80.00|Wpłata"));
  EXPECT_TRUE(cash.count("L RK|01-24.05.31|WN|100-0000-000000|80.00|Wpłata"));

  const Date today = cx_.clock().today();
  EXPECT_EQ(marks("S"), (std::vector<Date>{today, today}));
  // In record order: purchases 5 and 6 are marked, purchase 7 of type 4 keeps an empty date.
  EXPECT_EQ(marks("Z"), (std::vector<Date>{today, today, Date()}));
  EXPECT_EQ(marks("K"), (std::vector<Date>{today}));
  // Chart files: the customers of this run and every supplier and worker card.
  EXPECT_TRUE(fs::exists(dir_.path() / "plkont" / "DEF_KNT.DBF"));
  EXPECT_TRUE(fs::exists(dir_.path() / "plkont" / "DEF_ADR.DBF"));
}

// Each day file holds the bytes this system has always written for the
// same documents (the header's date of last change aside): an outside
// reader gets the very same records whatever way they are put together.
TEST_F(AccountingExportTest, DayFilesKeepTheirBytes) {
  fill();
  run();
  ASSERT_EQ(last_title(), "Plików: 3");
  // The hashes run over whole files, header and padding included. A change to a document in
  // fill(), to the order of the lines or to a field's width gives other values, even where the
  // balance and the line checks still pass.
  const struct {
    const char* name;
    uint64_t hash;
  } files[] = {{"deks/FS040531.HIB", 2102166553405725238ULL},
               {"dekz/FZ040531.HIB", 1518851283254620847ULL},
               {"dekk/FK040531.HIB", 3362575188449994900ULL}};
  for (const auto& f : files) {
    std::ifstream in(dir_.path() / f.name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 32u) << f.name;
    // Bytes 1 to 3 of the header hold the date of last change, which follows the clock and not the
    // documents, so they are set to zero before hashing.
    std::memset(bytes.data() + 1, 0, 3);
    uint64_t h = 14695981039346656037ULL;  // FNV-1a
    for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
    EXPECT_EQ(h, f.hash) << f.name << " " << bytes.size() << " bytes";
  }
}

// The cash report lists its desks one after another, each desk's
// operations in their order of the day, however the desks alternate.
TEST_F(AccountingExportTest, CashGoesOutDeskByDeskInTheOrderOfTheDay) {
  // The desks alternate as 2, 1, 2, 1, so neither the order of entry nor of time gives the
  // expected result by chance.
  const struct {
    int desk;
    double amount;
  } ops[] = {{2, 10}, {1, 20}, {2, 30}, {1, 40}};
  int n = 0;
  for (const auto& o : ops) {
    const Fields f = {{"kasa", Value(o.desk)},   {"data", Value(day)},
                      {"numer", Value(++n, 0)},  {"kwota", Value(o.amount, 2)},
                      {"strona", Value("WN")},   {"konto", Value("700-0000-000000")},
                      {"opis", Value("Wpłata")}, {"time_rej", Value(at.plus_msecs(n * 1000))}};
    if (s().area_of("OPK")) {
      ASSERT_TRUE(s().append_blank("OPK"));
      ASSERT_TRUE(s().replace("OPK", f));
    } else {
      add("OPER_KAS", f);
    }
  }
  deks_hib(cx_, day, day, 0, 999999, false, false, true);
  store::UseOptions uo;
  uo.alias = "DAY";
  uo.area = kSpareArea;
  ASSERT_TRUE(s().use(dir_.path() / "dekk" / "FK040531.HIB", uo));
  std::vector<std::pair<std::string, double>> lines;
  for (s().go_top("DAY"); !s().eof("DAY"); s().skip(1, "DAY"))
    lines.emplace_back(text::alltrim(txt(s(), "DAY", "dokument")), num(s(), "DAY", "kwota"));
  s().close(kSpareArea);
  const std::string one = "01-24.05.31", two = "02-24.05.31";
  // Each operation gives two lines of the same amount, so four operations make eight: desk 1 with
  // 20 and 40, then desk 2 with 10 and 30.
  EXPECT_EQ(
      lines,
      (std::vector<std::pair<std::string, double>>{
          {one, 20}, {one, 20}, {one, 40}, {one, 40}, {two, 10}, {two, 10}, {two, 30}, {two, 30}}));
}

TEST_F(AccountingExportTest, MarksSkipRemoveAndKeptDay) {
  fill();
  run();
  const fs::path sales = dir_.path() / "deks" / "FS040531.HIB";
  // Kept to show later that a refused export has not written the file again.
  const auto first = fs::last_write_time(sales);
  // All that can be posted is marked by now, so the second run finds no document to take.
  run();
  EXPECT_EQ(last_message(), "Nie było nic nowego do generowania..");

  const Date today = cx_.clock().today();
  // Marks are found by the day the export was made, today, not by the day of the documents. Just
  // the sales are chosen, so the purchases and the cash stay marked, which the last run below
  // relies on.
  deks_hib2(cx_, today, true, false, false);
  EXPECT_EQ(last_title(), "Ilość przywróconych zdarzeń: 2");
  // Removal empties the date and keeps the record, so there are still two of them.
  EXPECT_EQ(marks("S"), (std::vector<Date>{Date(), Date()}));
  // No export was made on the next day by this clock, so no mark matches, though all three sources
  // are asked for.
  deks_hib2(cx_, today.plus_days(1), true, true, true);
  EXPECT_EQ(last_message(), "Niczego nie zdjąłem, tego dnia nie generowano dekretów..");

  // The day's file still lies in the folder: not replaced, nothing marked.
  run();
  // The sales are free to be posted again, but their file is in the way. The message names the
  // day, and the marks have to stay empty: marking them would lose the documents for the next
  // export.
  EXPECT_NE(last_message().find(text::dtoc(day)), std::string::npos) << last_message();
  EXPECT_EQ(marks("S"), (std::vector<Date>{Date(), Date()}));
  EXPECT_EQ(fs::last_write_time(sales), first);

  // With the old file gone the same call posts the two sales once more and dates their existing
  // marks, so there are two dates and not four.
  fs::remove(sales);
  run();
  EXPECT_EQ(last_title(), "Plików: 1)") << "purchases and cash were posted before";
  EXPECT_EQ(marks("S"), (std::vector<Date>{today, today}));
  EXPECT_TRUE(fs::exists(sales));
}

// The work tables, whose records wait in memory while the export holds
// them alone, hold in their files what the export put in them once it is
// over, whether it opened them or found them open: HIB the last day's
// lines (cash, posted last), as its day's file has them, HIB_KTR every
// card posted and HIB_ROB the classes of the last sales document (the two
// the export opened and closed, not forced to disk at the close).
TEST_F(AccountingExportTest, WorkTablesAreInTheirFilesWhenTheExportIsOver) {
  fill();
  // HIB is opened here alone before the export, for the case of a table found open; HIB_KTR and
  // HIB_ROB are left for the export to open, for the other case.
  store::UseOptions held;
  held.alias = "HIB";
  held.area = kSpareArea;
  held.mode = store::OpenMode::Exclusive;
  ASSERT_TRUE(s().use(dir_.path() / "HIB", held));
  run();
  ASSERT_EQ(last_title(), "Plików: 3");
  ASSERT_TRUE(s().area_of("HIB")) << "left open as it was found";
  const store::Table& hib = *s().area("HIB")->table;
  std::string bytes;
  {
    // Read from the disk while this session still has HIB open: going through the session would
    // show the records in memory and prove nothing about the file.
    std::ifstream in(hib.path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GE(bytes.size(), 32u);
  uint32_t count = 0;
  // Bytes 4 to 7 of a DBF header are the record count. It is 2, the debit and credit of the one
  // cash operation.
  std::memcpy(&count, bytes.data() + 4, 4);
  EXPECT_EQ(count, 2u);
  // The file is exactly the header, the counted records and one byte of end mark. A shorter one
  // would lack records the header counts, a longer one would carry old ones behind the end.
  EXPECT_EQ(bytes.size(), hib.header_length() + uint64_t{count} * hib.record_length() + 1);
  // HIB is held exclusively here, so it has to be closed before the second session can open it.
  s().close(s().area_of("HIB"));

  // A context with a session of its own opens the tables afresh from the folder, so what it reads
  // does not come from the areas of the session that exported.
  Context other(std::make_shared<TestClock>(cx_.clock().now()));
  other.set_data_dir(dir_.path());
  vars::attach_vars(other);
  store::Session& o = store::attach_session(other);
  store::UseOptions uo;
  uo.area = -1;
  for (const char* t : {"HIB", "dekk/FK040531.HIB", "HIB_KTR", "HIB_ROB"}) {
    uo.alias = "";
    ASSERT_TRUE(o.use(dir_.path() / t, uo)) << t;
  }
  // Lists a table's lines in their order as text, so that the work table and the day file can be
  // compared whole although they are two tables.
  auto lines_of = [&](const char* alias) {
    std::vector<std::string> out;
    for (o.go_top(alias); !o.eof(alias); o.skip(1, alias))
      out.push_back(txt(o, alias, "strona") + "|" + txt(o, alias, "konto") + "|" +
                    text::str(num(o, alias, "kwota"), 10, 2) + "|" + txt(o, alias, "opis") + "|" +
                    val(o, alias, "z_dnia").date().dtos());
    return out;
  };
  const std::vector<std::string> work = lines_of("HIB");
  EXPECT_EQ(work.size(), 2u);
  EXPECT_EQ(work, lines_of("FK040531"));
  std::set<std::pair<std::string, double>> cards;
  for (o.go_top("HIB_KTR"); !o.eof("HIB_KTR"); o.skip(1, "HIB_KTR"))
    cards.emplace(txt(o, "HIB_KTR", "rodzaj"), num(o, "HIB_KTR", "kod"));
  // Customer 57 comes from invoice 1 and the cash, 12345 from invoice 2, supplier 12 from purchase
  // 5 and worker 3 from purchase 6.
  EXPECT_EQ(cards, (std::set<std::pair<std::string, double>>{
                       {"O", 57}, {"O", 12345}, {"D", 12}, {"P", 3}}));
  std::vector<std::string> classes;
  for (o.go_top("HIB_ROB"); !o.eof("HIB_ROB"); o.skip(1, "HIB_ROB"))
    classes.push_back(text::alltrim(txt(o, "HIB_ROB", "klasa")) + "|" +
                      text::str(num(o, "HIB_ROB", "wart"), 10, 2));
  // Invoice 2 has one line of 100.00 in class T01. Classes of invoice 1 in this list would mean
  // the table was not emptied between documents.
  EXPECT_EQ(classes, std::vector<std::string>{"T01|    100.00"});
}

using testing::write_locks_in;

TEST_F(AccountingExportTest, NoRecordLockOutlivesTheExport) {
  fill();
  // Putting in the documents may leave record locks behind. They are let go first and the empty
  // list is checked, so a lock found after the run can only come from what follows.
  for (int a : s().used_areas()) s().area(a)->table->unlock_all();
  ASSERT_EQ(write_locks_in(dir_.path()), std::vector<std::string>{});
  run();
  ASSERT_EQ(last_message(), "Dekrety zostały wygenerowane...");
  // Shows that the run did write its marks; with nothing written, the absence of locks would say
  // little.
  EXPECT_EQ(marks("S").size(), 2u);
  EXPECT_EQ(write_locks_in(dir_.path()), std::vector<std::string>{});
}

TEST_F(AccountingExportTest, BusyWorkTableMarksNothing) {
  fill();
  store::UseOptions uo;
  uo.alias = "HELD";
  uo.area = kSpareArea;
  uo.mode = store::OpenMode::Exclusive;
  // Another station's exclusive hold, seen through a second session.
  Context other(std::make_shared<TestClock>(cx_.clock().now()));
  other.set_data_dir(dir_.path());
  vars::attach_vars(other);
  store::attach_session(other);
  ASSERT_TRUE(other.session->use(dir_.path() / "HIB", uo));
  run();
  EXPECT_EQ(last_title(), "Brak dostępu do plików");
  EXPECT_FALSE(fs::exists(dir_.path() / "deks" / "FS040531.HIB"));
  // No record at all, unlike after a removal, where the records stay with empty dates: the export
  // stopped before it touched the marks.
  EXPECT_EQ(marks("S"), std::vector<Date>{});
}

// The sales' work table held elsewhere: the export says it could not make
// them and does not end with "nothing new".
TEST_F(AccountingExportTest, BusySalesWorkTableIsNotReportedAsNothingNew) {
  fill();
  store::UseOptions uo;
  uo.alias = "HELD";
  uo.area = kSpareArea;
  uo.mode = store::OpenMode::Exclusive;
  Context other(std::make_shared<TestClock>(cx_.clock().now()));
  other.set_data_dir(dir_.path());
  vars::attach_vars(other);
  store::attach_session(other);
  // HIB_ROB is held this time and HIB is free, so the export gets past its first table and fails
  // while making the sales.
  ASSERT_TRUE(other.session->use(dir_.path() / "HIB_ROB", uo));
  deks_hib(cx_, day, day, 0, 999999, true, false, false);  // the sales alone
  EXPECT_EQ(last_message(), "Nie mogę wygenerować dekretów sprzedaży, spróbuj ponownie...");
  EXPECT_EQ(marks("S"), std::vector<Date>{});
}

// The register files and printouts over the same documents, with a
// purchase at 5 % and one at 8 % beside the sales at 5 %, 8 % and 23 %.
class VatRegisters : public AccountingExportTest {
 protected:
  void SetUp() override {
    // Printing to PDF needs a Qt application, and a process can have one at a time, so it is made
    // by the first test and kept. Its arguments are static because Qt refers to them as long as
    // the application lives. The platform is set before it is made, so no display is needed.
    if (!QCoreApplication::instance()) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      static int argc = 1;
      static char name[] = "trade_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
    // Taken before the base set-up, since the tests work with the data folder as current folder;
    // TearDown goes back to the one noted here.
    start_ = fs::current_path();
    AccountingExportTest::SetUp();
    cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
    cx_.vars->set("hib_rejzak", Value((dir_.path() / "rejestry").string()));
    fill();
    // Beside purchases 5 to 7 of fill() these bring type 2 at 5 % and types 3 and 1 at 8 %, two of
    // them with the same amounts, so sums by rate and by register differ. Those of types 4 and 5
    // have no net or VAT and must not turn up in the registers.
    purchase(8, 2, 12, 42, {{"netto_05", Value(40.0, 2)}, {"vat_05", Value(2.0, 2)}});
    purchase(9, 3, 12, 54, {{"netto_08", Value(50.0, 2)}, {"vat_08", Value(4.0, 2)}});
    purchase(10, 1, 12, 54, {{"netto_08", Value(50.0, 2)}, {"vat_08", Value(4.0, 2)}});
    purchase(11, 4, 12, 10, {});
    purchase(12, 5, 3, 10, {});
  }
  void TearDown() override { fs::current_path(start_); }

  std::string pdf_text(const fs::path& pdf) {
    // The dash sends the text to standard output, and -layout keeps columns side by side as on the
    // page. If the tool cannot run, the text is empty and the searches in it fail.
    const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  // The rows of a register file as "field=value" texts, through python3-dbf.
  std::vector<std::string> rows_of(const fs::path& file, const std::string& fields) {
    // The script prints the code page first and then one line per record in file order, so a
    // result has one entry more than the table has records.
    std::ofstream(dir_.path() / "rows.py")
        << "import sys, dbf\nt = dbf.Table(sys.argv[1])\nt.open()\n"
           "print('CP ' + t.codepage.name)\nfor r in t:\n"
           "    print(' '.join('%s=%s' % (f, str(r[f]).strip()) for f in "
           "sys.argv[2].split(',')))\n";
    // The reader gets a copy, replaced at each call, and the register file itself is left as the
    // export wrote it.
    const fs::path copy = dir_.path() / "copy.dbf";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    std::vector<std::string> out;
    const std::string cmd = "/usr/bin/python3 '" + (dir_.path() / "rows.py").string() + "' '" +
                            copy.string() + "' " + fields;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[1024];
      while (fgets(buf, sizeof buf, p)) {
        std::string line = buf;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        out.push_back(line);
      }
      pclose(p);
    }
    return out;
  }
  fs::path start_;
};

TEST_F(VatRegisters, MonthFilesNumberEachRegisterAndFillEveryRate) {
  gen_rejzak(cx_, 5, 2024);
  EXPECT_EQ(last_title(), "Gotowe...");
  const fs::path dir = dir_.path() / "rejestry";
  for (const char* t : {"REJ_SPR.DBF", "REJ_ZAK.DBF", "REJ_ADR.DBF"}) {
    std::ifstream in(dir / t, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 32u) << t;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03) << t;
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x64) << t;
  }
  // Types 1, 2 and 3 in registers 1, 2, 3, each from 1; types 4 and 5 in none.
  const std::vector<std::string> zak =
      rows_of(dir / "REJ_ZAK.DBF", "rejestr,pozycja,dokument,netto_5,vat_5,netto_8,vat_8");
  // Positions are counted within a register while the lines keep the order of the purchases:
  // purchase 10 is second in register 1 yet stands last. Purchase 5 is at 7 %, so it has zeros in
  // the columns asked for here.
  const std::vector<std::string> want_zak = {
      "CP cp852",
      "rejestr=1 pozycja=1 dokument=F/5/2024 netto_5=0.0 vat_5=0.0 netto_8=0.0 vat_8=0.0",
      "rejestr=2 pozycja=1 dokument=F/8/2024 netto_5=40.0 vat_5=2.0 netto_8=0.0 vat_8=0.0",
      "rejestr=3 pozycja=1 dokument=F/9/2024 netto_5=0.0 vat_5=0.0 netto_8=50.0 vat_8=4.0",
      "rejestr=1 pozycja=2 dokument=F/10/2024 netto_5=0.0 vat_5=0.0 netto_8=50.0 vat_8=4.0"};
  EXPECT_EQ(zak, want_zak);
  const std::vector<std::string> spr =
      rows_of(dir / "REJ_SPR.DBF", "rejestr,pozycja,dokument,netto_5,vat_5,vat_8,vat_23");
  // The amounts come from the invoice lines: 200.00 at 8 % gives 16.00, and invoice 2 shows 23.00
  // of VAT on its 100.00, whatever its gross of 130.00 says.
  const std::vector<std::string> want_spr = {
      "CP cp852",
      "rejestr=11 pozycja=1 dokument=123/24/A netto_5=100.0 vat_5=5.0 vat_8=16.0 vat_23=23.0",
      "rejestr=11 pozycja=2 dokument=124/24/A netto_5=0.0 vat_5=0.0 vat_8=0.0 vat_23=23.0"};
  EXPECT_EQ(spr, want_spr);
  const std::vector<std::string> adr = rows_of(dir / "REJ_ADR.DBF", "rejestr,pozycja,konto");
  // The code page line, four purchases and two sales. The sales come last, so the final row is
  // invoice 2, under the register and position it has in REJ_SPR.
  EXPECT_EQ(adr.size(), 1u + 4 + 2);
  EXPECT_EQ(adr.back(), "rejestr=11 pozycja=2 konto=201-0000-012345");
}

TEST_F(VatRegisters, PrintedRegistersTotalEachRate) {
  const fs::path sales = dir_.path() / "rej_spr.pdf";
  ASSERT_TRUE(rej_spr_pdf(cx_, day, day, 1, sales));
  // The printout leaves its totals in variables, by rate. The 46 at 23 % is 23.00 from each
  // invoice; 5 % and 8 % come from invoice 1 alone.
  EXPECT_EQ(var("nt_5"), 100);
  EXPECT_EQ(var("vt_8"), 16);
  EXPECT_EQ(var("vt_23"), 46);
  const std::string s1 = pdf_text(sales);
  EXPECT_NE(s1.find("REJESTR SPRZEDAŻY VAT"), std::string::npos) << s1;
  for (const char* want : {"5%", "100,00", "5,00", "8%", "200,00", "16,00", "46,00"})
    EXPECT_NE(s1.find(want), std::string::npos) << want << "\n" << s1;

  const fs::path buys = dir_.path() / "rej_zak.pdf";
  ASSERT_TRUE(rej_zak_pdf(cx_, day, day, 0, 1, "M", buys));
  EXPECT_EQ(var("nt_5"), 40);
  // Purchases 9 and 10 add up, 50.00 and 50.00 net with 4.00 and 4.00 of VAT, although they are of
  // different types and stand in different registers. The 7 at 7 % is purchase 5.
  EXPECT_EQ(var("nt_8"), 100);
  EXPECT_EQ(var("vt_8"), 8);
  EXPECT_EQ(var("vt_7"), 7);
  const std::string s2 = pdf_text(buys);
  EXPECT_NE(s2.find("wszystkie zakupy"), std::string::npos) << s2;
  for (const char* want : {"40,00", "2,00", "100,00", "8,00", "Materiały biurowe"})
    EXPECT_NE(s2.find(want), std::string::npos) << want << "\n" << s2;
  EXPECT_EQ(s2.find("F/11/2024"), std::string::npos) << "type 4 lies outside scope 1";
  // Printing has to leave the current folder where it was, at the data folder.
  EXPECT_EQ(fs::current_path(), dir_.path());
}

TEST_F(VatRegisters, BusyWorkTableAndContractorTexts) {
  Context other(std::make_shared<TestClock>(cx_.clock().now()));
  other.set_data_dir(dir_.path());
  vars::attach_vars(other);
  store::attach_session(other);
  store::UseOptions uo;
  uo.mode = store::OpenMode::Exclusive;
  // The printout fills the table REJ_SPR first. With another session holding it, the call has to
  // give false, say so and leave no PDF behind.
  ASSERT_TRUE(other.session->use(dir_.path() / "REJ_SPR", uo));
  EXPECT_FALSE(rej_spr_pdf(cx_, day, day, 1, dir_.path() / "x.pdf"));
  EXPECT_EQ(last_message(), "Spróbuj ponownie za chwilę...");
  EXPECT_FALSE(fs::exists(dir_.path() / "x.pdf"));

  ASSERT_TRUE(s().append_blank("ODB"));
  // The name has blanks at its end and the two parts are kept apart, to show that they are trimmed
  // and joined with a single blank.
  ASSERT_TRUE(s().replace("ODB", {{"kod", Value(57)},
                                  {"nazwa_1", Value("Firma  ")},
                                  {"nazwa_2", Value("Łódź")},
                                  {"nip", Value("123-45-67-890")},
                                  {"bank_1", Value("B1")},
                                  {"bank_3", Value("B3")}}));
  // Another area is selected before the calls, so the last check can tell that looking up the
  // customer in ODB gives the selection back.
  s().select("FAKT");
  EXPECT_EQ(rej_kli(cx_, "O", 57, "O"), "[57] Firma Łódź");
  // The bank text puts bank_3 in front of bank_1, not in the order of the fields.
  EXPECT_EQ(rej_kli(cx_, "O", 57, "K"), "B3 B1");
  EXPECT_EQ(text::rtrim(rej_kli(cx_, "O", 57, "N")), "123-45-67-890");
  // There is no customer 58, and the answer is empty text, without the number in brackets.
  EXPECT_EQ(rej_kli(cx_, "O", 58, "O"), "");
  EXPECT_EQ(s().current(), s().area_of("FAKT"));
}

}  // namespace
}  // namespace qel::trade
