// The month export reads its documents in slices, each under one hold of
// the reads, and writes a day's marks under one lock of the marks table,
// with the exporting station a process of its own (a fork, its tables
// opened again):
// - another station waiting for the marks table gets it between days, and
//   then sees whole days of marks; a change it makes meanwhile to a later
//   day's invoice and its line is what the export posts for it;
// - killed at random moments, the export leaves every mark whole and once,
//   only after its day's file, and every tag of the tables it touched right.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/text/codepage.h"
#include "trade/accounting/day_postings.h"
#include "trade/posting_kill.h"
#include "trade/trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr int kDays = 2;
// Each day's invoices fill two slices of reads and part of a third.
constexpr int kPerDay = 2 * static_cast<int>(kExportSlice) + 37;

class ExportSlices : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("hib_deks", Value((dir_.path() / "deks").string()));
    for (int i = 1; i <= kDays * kPerDay; ++i) {
      const Date d = day(i);
      const DateTime t = *DateTime::from_parts(2024, 5, d.day(), 9, (i / 60) % 60, i % 60);
      ASSERT_TRUE(s().append_blank("FAKT"));
      ASSERT_TRUE(s().replace("FAKT", {{"num_ewid", Value(i, 0)},
                                       {"data", Value(d)},
                                       {"rodzaj", Value("V")},
                                       {"faktura", Value(i, 0)},
                                       {"rok", Value(24)},
                                       {"wartosc", Value(123.0, 2)},
                                       {"platnik", Value(1 + i % 7, 0)},
                                       {"time_rej", Value(t)}}));
      ASSERT_TRUE(s().append_blank("OBR"));
      ASSERT_TRUE(s().replace("OBR", {{"num_ewid", Value(i, 0)},
                                      {"data", Value(d)},
                                      {"indeks", Value(1, 0)},
                                      {"ilosc", Value(1.0)},
                                      {"cenar", Value(100.0)},
                                      {"vat", Value(23)},
                                      {"time_rej", Value(t)}}));
    }
    if (!is_open(s(), "HIB_ZNAK")) {
      store::UseOptions uo;
      uo.area = -1;
      ASSERT_TRUE(s().use(dir_.path() / "HIB_ZNAK", uo));
    }
  }

  static Date day(int invoice) { return *Date::from_ymd(2024, 5, 30 + (invoice - 1) / kPerDay); }
  static Date first_day() { return day(1); }
  static Date last_day() { return day(kDays * kPerDay); }
  fs::path day_file(Date d) { return dir_.path() / "deks" / posting_file_name(cx_, "FS", d); }

  // The export as a station of its own; 0 when it ended well. With a pair
  // of pipes it tells `ready` once its tables are its own and starts when
  // `go` says so: a lock the test takes in between is held against it (one
  // taken before the fork would be let go by the child's closing of the
  // tables it inherited, which share the parent's open files).
  std::function<int()> exporting(const int* ready = nullptr, const int* go = nullptr) {
    return [this, ready, go] {
      if (!testing::reopen_shared_tables(s())) return 3;
      char c = 0;
      if (ready && (write(ready[1], "r", 1) != 1 || read(go[0], &c, 1) != 1)) return 4;
      deks_hib(cx_, first_day(), last_day(), 0, 999999, true, false, false);
      return 0;
    };
  }

  // The undeleted marks by invoice number; a failure for a mark not whole
  // or twice. A record without a source is an append a kill cut off before
  // its source went in (no export takes it for a mark); `unfinished` counts
  // them.
  std::map<int, int> marks_by_invoice(int* unfinished = nullptr) {
    std::map<int, int> out;
    const Date today = cx_.clock().today();
    testing::each_record(s(), "HIB_ZNAK", [&] {
      const std::string key = txt(s(), "HIB_ZNAK", "klucz");
      if (unfinished && text::alltrim(txt(s(), "HIB_ZNAK", "zrodlo")).empty())
        return ++*unfinished, void();
      const int ne = key.size() >= 9 ? std::atoi(key.substr(3, 6).c_str()) : 0;
      EXPECT_EQ(txt(s(), "HIB_ZNAK", "zrodlo"), "S") << key;
      EXPECT_EQ(val(s(), "HIB_ZNAK", "data_dek").date(), today) << key;
      EXPECT_TRUE(ne >= 1 && ne <= kDays * kPerDay && key.substr(9, 8) == day(ne).dtos()) << key;
      EXPECT_EQ(++out[ne], 1) << "marked twice: " << key;
    });
    return out;
  }

  // Invoices of each day marked.
  std::map<Date, int> marked_per_day(int* unfinished = nullptr) {
    std::map<Date, int> out;
    for (const auto& [ne, n] : marks_by_invoice(unfinished)) out[day(ne)] += n;
    return out;
  }

  void clear_marks() {
    store::WorkArea* wa = s().area(s().area_of("HIB_ZNAK"));
    s().scan(*wa, [&] { return s().delete_record("HIB_ZNAK"); });
    for (const auto& e : fs::directory_iterator(dir_.path() / "deks")) fs::remove(e.path());
  }

  void tags_right() {
    for (const char* a : {"FAKT", "OBR", "HIB_ZNAK"})
      EXPECT_EQ(testing::tags_hold_every_record(s(), a), "");
  }
};

TEST_F(ExportSlices, AnotherStationSeesWholeDaysOfMarksAndTheExportSeesItsChange) {
  fs::create_directories(dir_.path() / "deks");
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t pid = testing::fork_child(exporting(ready, go));
  ASSERT_GT(pid, 0);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // Held before the export starts: the first day's marks wait for it.
  ASSERT_TRUE(s().flock("HIB_ZNAK"));
  ASSERT_EQ(write(go[1], "g", 1), 1);
  while (!fs::exists(day_file(first_day()))) std::this_thread::yield();
  // The last invoice, of the last day, changed while the export waits.
  ASSERT_TRUE(s().go(static_cast<uint32_t>(kDays * kPerDay), "FAKT"));
  ASSERT_TRUE(s().replace("FAKT", {{"wartosc", Value(999.0, 2)}}));
  ASSERT_TRUE(s().go(static_cast<uint32_t>(kDays * kPerDay), "OBR"));
  ASSERT_TRUE(s().replace("OBR", {{"cenar", Value(500.0)}}));
  s().unlock("HIB_ZNAK");
  std::set<int> allowed;
  for (int d = 0; d <= kDays; ++d) allowed.insert(d * kPerDay);
  std::set<int> seen;
  int st = 0;
  while (waitpid(pid, &st, WNOHANG) == 0) {
    if (!s().flock("HIB_ZNAK")) continue;
    size_t n = 0;
    for (const auto& [ne, k] : marks_by_invoice()) n += k;
    s().unlock("HIB_ZNAK");
    seen.insert(static_cast<int>(n));
    EXPECT_TRUE(allowed.count(static_cast<int>(n))) << n << " marks: not whole days";
  }
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  std::printf("marks seen between days: %zu counts\n", seen.size());
  EXPECT_EQ(marked_per_day(), (std::map<Date, int>{{first_day(), kPerDay}, {last_day(), kPerDay}}));
  // The changed invoice went out with its new amount.
  store::UseOptions uo;
  uo.alias = "DAYF";
  uo.area = -1;
  ASSERT_TRUE(s().use(day_file(last_day()), uo));
  int changed = 0, changed_line = 0;
  testing::each_record(s(), "DAYF", [&] {
    changed += txt(s(), "DAYF", "strona") == "WN" && num(s(), "DAYF", "kwota") == 999;
    changed_line += txt(s(), "DAYF", "strona") == "MA" && num(s(), "DAYF", "kwota") == 500;
  });
  s().close(s().area_of("DAYF"));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(changed_line, 1) << "its line's new price";
  tags_right();
}

TEST_F(ExportSlices, AKilledExportLeavesEveryMarkWholeAndOnce) {
  constexpr int kKills = 8;
  fs::create_directories(dir_.path() / "deks");
  // The export's own work tables, opened alone, are left to the repair by a
  // kill; each run starts from them as they were.
  const fs::path kept_tables = dir_.path() / "work_tables";
  fs::create_directories(kept_tables);
  std::vector<fs::path> work;
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    const std::string stem = text::upper(e.path().stem().string());
    if (e.is_regular_file() && (stem == "HIB" || stem == "HIB_KTR" || stem == "HIB_ROB")) {
      work.push_back(e.path());
      fs::copy_file(e.path(), kept_tables / e.path().filename());
    }
  }
  auto restore_work_tables = [&] {
    for (const fs::path& f : work)
      fs::copy_file(kept_tables / f.filename(), f, fs::copy_options::overwrite_existing);
  };
  std::mt19937 rnd(45);
  // Soon after a day's file appears: among that day's marks, or just before.
  std::uniform_int_distribution<int64_t> after_us(0, 4000);
  int cut = 0;  // kills that left a day marked in part
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    clear_marks();
    restore_work_tables();
    const fs::path file = day_file(first_day().plus_days(k % kDays));
    const pid_t pid = testing::fork_child(exporting());
    ASSERT_GT(pid, 0);
    int st = 0;
    while (!fs::exists(file) && waitpid(pid, &st, WNOHANG) == 0) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::microseconds(after_us(rnd)));
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    int unfinished = 0;
    for (const auto& [d, n] : marked_per_day(&unfinished)) {
      EXPECT_TRUE(fs::exists(day_file(d))) << "marks before their file: " << d.dtos();
      cut += n < kPerDay;
    }
    EXPECT_LE(unfinished, 1) << "one append at most was under way";
    tags_right();
    if (HasFailure()) break;
  }
  std::printf("%d kills, %d of them in a day's marks\n", kKills, cut);
}

}  // namespace
}  // namespace qel::trade
