// Two workstations, each a process, on one data folder: both take the same
// waiting tasks at the same moment, and both merge one inbox at once.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vars/mem_format.h"
#include "testkit/stations.h"
#include "trade/trade_fixture.h"

namespace qel::crm {
namespace {

// The test prepares the tables, closes them, lets two worker processes run together, and then
// opens the tables again to judge the result. The workers report only through their exit status
// and an out file each.
class CrmAtOnce : public trade::testing::TradeTest {
 protected:
  // The lock is given up after each row, so none is left from the preparation.
  void add(const char* alias, const trade::Fields& f) {
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, f)) << alias;
    s().unlock(alias);
  }
  std::string out_of(int k) {
    std::ifstream in(dir_.path() / ("out." + std::to_string(k)));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Both stations get the same command after the data folder and their own number, 1 or 2. That
  // number is what later tells their output files and written values apart.
  testkit::StationsRun run(const std::vector<std::string>& what) {
    std::vector<std::vector<std::string>> args;
    for (int k = 1; k <= 2; ++k) {
      std::vector<std::string> a{dir_.path().string(), std::to_string(k)};
      a.insert(a.end(), what.begin(), what.end());
      args.push_back(a);
    }
    return testkit::run_stations(QEL_CRM_WORKER, dir_.path(), args);
  }
};

TEST_F(CrmAtOnce, OneStationWinsEachTaskTheOtherIsTold) {
  constexpr int kTasks = 200;
  for (int i = 0; i < kTasks; ++i) add("CRM", {{"status", Value("NEW")}, {"tresc", Value("t")}});
  // The test's own session lets go of its tables before the two processes open them; the other
  // tests do the same.
  s().close_all();
  const testkit::StationsRun r = run({"take", "1", std::to_string(kTasks)});
  ASSERT_TRUE(r.ready && r.ended);
  for (size_t i = 0; i < r.statuses.size(); ++i) EXPECT_EQ(r.statuses[i], 0) << i + 1;
  const std::string a = out_of(1), b = out_of(2);
  // The loop below reads one letter per task from both strings, so a length other than 200 must
  // stop the test first.
  ASSERT_EQ(a.size(), static_cast<size_t>(kTasks));
  ASSERT_EQ(b.size(), static_cast<size_t>(kTasks));
  ASSERT_TRUE(data::open_all(cx_));
  int wins1 = 0;
  for (int i = 0; i < kTasks; ++i) {
    // Exactly one of the two must hold W. Two winners and no winner fail alike.
    EXPECT_NE(a[i] == 'W', b[i] == 'W') << "task " << i + 1 << ": " << a[i] << b[i];
    EXPECT_NE(a[i], '?');
    EXPECT_NE(b[i], '?');
    s().go(static_cast<uint32_t>(i + 1), "CRM");
    EXPECT_EQ(text::rtrim(trade::txt(s(), "CRM", "status")), "AKT");
    // The status, text and user in the record must all come from the station that reported the
    // win, so a record written partly by the loser is caught.
    const std::string winner = a[i] == 'W' ? "1" : "2";
    EXPECT_EQ(text::rtrim(trade::txt(s(), "CRM", "tresc_akt")), "stanowisko " + winner);
    EXPECT_EQ(text::rtrim(trade::txt(s(), "CRM", "user_akt")), "ST" + winner);
    wins1 += a[i] == 'W';
  }
  std::printf("take at once: %d tasks, station 1 took %d, station 2 took %d\n", kTasks, wins1,
              kTasks - wins1);
}

TEST_F(CrmAtOnce, EachInboxRowOnceAndOneNewCustomer) {
  constexpr int kRows = 2000;
  // Rows 0 and 1 share visit number 10000, rows 2 and 3 share 10001, and so on up to 10999. The
  // odd row is the later version, with AKT and the 12:00 stamp against 11:00.
  for (int i = 0; i < kRows; ++i) {
    const std::string n = std::to_string(10000 + i / 2);  // two versions of each record
    // Every fiftieth row, 40 in all, names an unknown customer with the same tax number, so both
    // stations may meet it but only one card may come out.
    const bool stranger = i % 50 == 0;
    trade::Fields f{{"nowy", Value("T")},
                    {"stamp_ins", Value("20240301" + std::to_string(100000 + i))},
                    {"status", Value(i % 2 ? "AKT" : "NEW")},
                    {"wizyta", Value("20240301" + n.substr(0, 5))},
                    {"stamp_rej", Value("20240301090000")},
                    {"stamp_upd", Value(i % 2 ? "20240301120000" : "20240301110000")},
                    {"kategoria", Value(2)},
                    {"tresc", Value("wiersz " + std::to_string(i))},
                    {"kontrahent", Value(stranger ? 999999 : 7)}};
    if (stranger) {
      f.push_back({"nip_0", Value("5550001111")});
      f.push_back({"nazwa_1", Value("Nowy z serwisu")});
    }
    add("C_READ", f);
  }
  s().close_all();
  const testkit::StationsRun r = run({"merge"});
  ASSERT_TRUE(r.ready && r.ended);
  for (size_t i = 0; i < r.statuses.size(); ++i) EXPECT_EQ(r.statuses[i], 0) << i + 1;
  int merged = 0, cards = 0;
  for (int k = 1; k <= 2; ++k) {
    std::istringstream in(out_of(k));
    // Refused starts at -1, so a station that wrote nothing fails the check instead of passing
    // with a zero.
    int m = 0, c = 0, refused = -1, seen = 0;
    in >> m >> c >> refused >> seen;
    EXPECT_EQ(refused, 0) << k;
    merged += m;
    cards += c;
    std::printf("merge at once: station %d found %d new rows, merged %d, made %d cards\n", k, seen,
                m, c);
  }
  // The sum over both stations counts rows taken twice as well as rows lost; how the work was
  // shared does not matter.
  EXPECT_EQ(merged, kRows) << "every row merged by one station only";
  EXPECT_EQ(cards, 1);
  ASSERT_TRUE(data::open_all(cx_));
  std::map<std::string, int> per_visit;
  s().scan(*s().area(s().area_of("CRM")), [&] {
    ++per_visit[text::rtrim(trade::txt(s(), "CRM", "wizyta"))];
    EXPECT_EQ(text::rtrim(trade::txt(s(), "CRM", "stamp_upd")), "20240301120000")
        << "the later version wins";
    EXPECT_EQ(text::rtrim(trade::txt(s(), "CRM", "status")), "AKT");
    return true;
  });
  // 2000 rows make 1000 visits, and the loop after it wants one record for each, so a version
  // added beside the other is found.
  EXPECT_EQ(per_visit.size(), static_cast<size_t>(kRows / 2));
  for (const auto& [v, n] : per_visit) EXPECT_EQ(n, 1) << v;
  int with_nip = 0;
  s().scan(*s().area(s().area_of("ODB")), [&] {
    // The comparison is made first and adds 1 or 0, which counts the cards with this number.
    with_nip += text::alltrim(trade::txt(s(), "ODB", "nip_0")) == "5550001111";
    return true;
  });
  EXPECT_EQ(with_nip, 1);
}

TEST_F(CrmAtOnce, BothCorrectOnePersonTheLaterWinsWhole) {
  add("ODB", {{"kod", Value(42)}, {"nazwa", Value("KLIENT")}});
  // The people become records 1, 2 and 3, and both stations are told to correct record 2. Its
  // neighbours show whether a write went astray.
  for (const char* n : {"Przed", "Cel", "Po"})
    add("KNTK", {{"rodzaj", Value("O")}, {"kod", Value(42)}, {"nazwisko", Value(n)}});
  s().close_all();
  constexpr int kTimes = 150;
  const testkit::StationsRun r = run({"contact", "2", std::to_string(kTimes)});
  ASSERT_TRUE(r.ready && r.ended);
  for (size_t i = 0; i < r.statuses.size(); ++i) EXPECT_EQ(r.statuses[i], 0) << i + 1;
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(out_of(k), std::to_string(kTimes)) << k;
  ASSERT_TRUE(data::open_all(cx_));
  // Moves to the record before each read, so the checks may take the records in any order.
  auto t = [&](uint32_t rec, const char* f) {
    s().go(rec, "KNTK");
    return text::rtrim(trade::txt(s(), "KNTK", f));
  };
  // The surname names the last writer, and the other fields must carry the same number. A surname
  // from neither station falls to "2" and fails on the next line.
  const std::string w = t(2, "nazwisko") == "Stacja 1" ? "1" : "2";
  EXPECT_EQ(t(2, "nazwisko"), "Stacja " + w);
  EXPECT_EQ(t(2, "imie"), "Imię " + w) << "one station's person whole";
  EXPECT_EQ(t(2, "miasto"), "Miasto " + w);
  EXPECT_EQ(t(2, "telefon"), std::string(9, w[0]));
  EXPECT_EQ(t(2, "e_mail"), w + "@stacja.pl");
  EXPECT_EQ(t(2, "plec"), w == "1" ? "K" : "M");
  EXPECT_EQ(t(2, "prezes"), w == "2" ? "T" : "N");
  EXPECT_EQ(t(1, "nazwisko"), "Przed") << "no other person touched";
  EXPECT_EQ(t(3, "nazwisko"), "Po");
  // A correction rewrites the person in place, so 300 of them must leave the count at three.
  EXPECT_EQ(s().reccount("KNTK"), 3u);
}

TEST_F(CrmAtOnce, BothStoreTheLetterTemplatesTheFileStaysWhole) {
  s().close_all();
  constexpr int kTimes = 100;
  const testkit::StationsRun r = run({"letters", std::to_string(kTimes)});
  ASSERT_TRUE(r.ready && r.ended);
  for (size_t i = 0; i < r.statuses.size(); ++i) EXPECT_EQ(r.statuses[i], 0) << i + 1;
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(out_of(k), std::to_string(kTimes)) << k;
  // Opened in binary mode so that the reader gets the file's bytes unchanged.
  std::ifstream in(dir_.path() / "LIST.MEM", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const vars::MemReadResult mem = vars::read_mem(bytes);
  ASSERT_TRUE(mem.ok) << mem.error;
  ASSERT_EQ(mem.vars.size(), 5u);
  const std::string first = mem.vars[0].var.scalar()->text();
  // The digit at index 7 tells the station. The five values must then be equal, since a mix would
  // mean the two stations' writes had run into each other.
  EXPECT_EQ(first.substr(0, 8), first[7] == '1' ? "stacja 1" : "stacja 2");
  for (const auto& v : mem.vars) EXPECT_EQ(v.var.scalar()->text(), first) << "one station's five";
}

}  // namespace
}  // namespace qel::crm
