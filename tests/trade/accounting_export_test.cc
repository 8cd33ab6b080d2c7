// The accounting export: account forms, file names, the day files read back
// by an outside DBF reader (python3-dbf), the marks and their removal.
#include "trade/accounting_export.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/text/format.h"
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

class AccountingExportTest : public testing::TradeTest {
 protected:
  const Date day = *Date::from_ymd(2024, 5, 31);
  const DateTime at = *DateTime::from_parts(2024, 5, 31, 10, 0, 0);

  void SetUp() override {
    TradeTest::SetUp();
    for (const char* k : {"deks", "dekz", "dekk", "plkont"})
      cx_.vars->set(std::string("hib_") + k, Value((dir_.path() / k).string()));
    std::ofstream(dir_.path() / "reader.py") << kReader;
  }

  // An invoice at 10:00 + `n` seconds, its lines as {index, quantity, price, rate}.
  void invoice(double ne, double payer, double gross,
               const std::vector<std::array<double, 4>>& lines) {
    const DateTime t = at.plus_msecs(static_cast<int64_t>(ne) * 1000);
    ASSERT_TRUE(s().append_blank("FAKT"));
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
      add("HIB_KLS", {{"magazyn", Value(1)},
                      {"num_ewid", Value(ne, 0)},
                      {"data", Value(day)},
                      {"time_rej", Value(t)},
                      {"indeks", Value(l[0], 0)},
                      {"klasa", Value(l[0] == 3 ? "U01" : "T01")}});
    }
  }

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
                {"typ_koszt", Value("K1")}};
    f.insert(f.end(), amounts.begin(), amounts.end());
    add("KST", f);
  }

  void fill() {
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
    purchase(5, 1, 12, 107, {{"netto_07", Value(100.0, 2)}, {"vat_07", Value(7.0, 2)}});
    purchase(6, 5, 3, 50, {});
    purchase(7, 4, 12, 99, {{"netto_23", Value(99.0, 2)}});
    const Fields cash = {{"kasa", Value(1)},        {"data", Value(day)},
                         {"kwota", Value(80.0, 2)}, {"strona", Value("WN")},
                         {"typ_ktr", Value("O")},   {"kontrahent", Value(57)},
                         {"opis", Value("Wpłata")}, {"time_rej", Value(at)}};
    if (s().area_of("OPK")) {
      ASSERT_TRUE(s().append_blank("OPK"));
      ASSERT_TRUE(s().replace("OPK", cash));
    } else {
      add("OPER_KAS", cash);
    }
  }

  void run() { deks_hib(cx_, day, day, 0, 999999, true, true, true); }

  // The reader's output for a posting file.
  std::set<std::string> read_back(const fs::path& file) {
    std::set<std::string> out;
    const std::string cmd =
        "/usr/bin/python3 '" + (dir_.path() / "reader.py").string() + "' '" + file.string() + "'";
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
    return dialogs_->shown().empty() ? "" : dialogs_->shown().back().text;
  }
  std::string last_title() {
    return dialogs_->shown().empty() ? "" : dialogs_->shown().back().title;
  }
  std::vector<Date> marks(const char* source) {
    std::vector<Date> out;
    store::UseOptions uo;
    uo.alias = "SEEN";
    uo.area = kSpareArea;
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
  const Case cases[] = {
      {"O", 57, "0000", "201-0057-000000"},    {"O", 57, "0100", "201-0100-000057"},
      {"O", 12345, "0000", "201-0000-012345"}, {"D", 9999, "0000", "202-9999-000000"},
      {"P", 3, "0000", "234-0003-000000"},     {"X", 3, "0000", "000-0000-000000"}};
  for (const Case& c : cases) {
    for (const char* v : {"hib_odb_an", "hib_dst_an", "hib_prac_an"})
      cx_.vars->set(v, Value(c.analytic));
    EXPECT_EQ(def_knt(cx_, c.kind, c.code), c.account) << c.kind << " " << c.code;
  }
  EXPECT_EQ(posting_file_name(cx_, "FS", day), "FS040531.HIB");
}

TEST_F(AccountingExportTest, DayFilesBalanceAndReadBack) {
  fill();
  run();
  EXPECT_EQ(last_title(), "Plików: 3");
  EXPECT_EQ(last_message(), "Dekrety zostały wygenerowane...");

  for (const char* name : {"deks/FS040531.HIB", "dekz/FZ040531.HIB", "dekk/FK040531.HIB"}) {
    std::ifstream in(dir_.path() / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 32u) << name;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03) << name;
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x64) << name;
    const auto rows = read_back(dir_.path() / name);
    EXPECT_TRUE(rows.count("CP cp852")) << name;
    int docs = 0;
    for (const std::string& r : rows) {
      if (!r.starts_with("D ")) continue;
      ++docs;
      const auto bar = r.rfind('|');
      const auto bar2 = r.rfind('|', bar - 1);
      EXPECT_EQ(r.substr(bar2 + 1, bar - bar2 - 1), r.substr(bar + 1)) << r;
    }
    EXPECT_GT(docs, 0) << name;
  }

  // The number right-aligned in 5 positions, as the description shows it.
  const auto sales = read_back(dir_.path() / "deks/FS040531.HIB");
  for (const char* want : {"L FV|123/24/A|WN|201-0057-000000|444.00|FV  123/24/A 24.05.31",
                           "L FV|123/24/A|MA|730-0000-000000|300.00|FV  123/24/A",
                           "L FV|123/24/A|MA|731-0000-000000|100.00|FV  123/24/A",
                           "L FV|123/24/A|MA|222-0000-000000|44.00|FV  123/24/A",
                           "L FV|124/24/A|WN|201-0000-012345|130.00|FV  124/24/A 24.05.31",
                           "L FV|124/24/A|MA|000-0000-000000|7.00|FV  124/24/A"})
    EXPECT_TRUE(sales.count(want)) << want;
  const auto buys = read_back(dir_.path() / "dekz/FZ040531.HIB");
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
  const auto cash = read_back(dir_.path() / "dekk/FK040531.HIB");
  EXPECT_TRUE(cash.count("L RK|01-24.05.31|MA|201-0057-000000|80.00|Wpłata"));
  EXPECT_TRUE(cash.count("L RK|01-24.05.31|WN|100-0000-000000|80.00|Wpłata"));

  const Date today = cx_.clock().today();
  EXPECT_EQ(marks("S"), (std::vector<Date>{today, today}));
  EXPECT_EQ(marks("Z"), (std::vector<Date>{today, today, Date()}));
  EXPECT_EQ(marks("K"), (std::vector<Date>{today}));
  // Chart files: the customers of this run and every supplier and worker card.
  EXPECT_TRUE(fs::exists(dir_.path() / "plkont" / "DEF_KNT.DBF"));
  EXPECT_TRUE(fs::exists(dir_.path() / "plkont" / "DEF_ADR.DBF"));
}

TEST_F(AccountingExportTest, MarksSkipRemoveAndKeptDay) {
  fill();
  run();
  const fs::path sales = dir_.path() / "deks" / "FS040531.HIB";
  const auto first = fs::last_write_time(sales);
  run();
  EXPECT_EQ(last_message(), "Nie było nic nowego do generowania..");

  const Date today = cx_.clock().today();
  deks_hib2(cx_, today, true, false, false);
  EXPECT_EQ(last_title(), "Ilość przywróconych zdarzeń: 2");
  EXPECT_EQ(marks("S"), (std::vector<Date>{Date(), Date()}));
  deks_hib2(cx_, today.plus_days(1), true, true, true);
  EXPECT_EQ(last_message(), "Niczego nie zdjąłem, tego dnia nie generowano dekretów..");

  // The day's file still lies in the folder: not replaced, nothing marked.
  run();
  EXPECT_NE(last_message().find(text::dtoc(day)), std::string::npos) << last_message();
  EXPECT_EQ(marks("S"), (std::vector<Date>{Date(), Date()}));
  EXPECT_EQ(fs::last_write_time(sales), first);

  fs::remove(sales);
  run();
  EXPECT_EQ(last_title(), "Plików: 1)") << "purchases and cash were posted before";
  EXPECT_EQ(marks("S"), (std::vector<Date>{today, today}));
  EXPECT_TRUE(fs::exists(sales));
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
  EXPECT_EQ(marks("S"), std::vector<Date>{});
}

}  // namespace
}  // namespace qel::trade
