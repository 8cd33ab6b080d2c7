// Four workstations, each a process of its own, import the same supplier's
// file into the same list at the same moment: every code has one list row,
// every discount group one general row and every substitute pair one row.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/text/format.h"
#include "prices/price_lists.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/stations.h"
#include "testkit/temp_dir.h"
#include "trade/trade_fixture.h"

namespace qel::prices {
namespace {

namespace fs = std::filesystem;

// Writes a generated supplier file, creates the list once, then starts the worker processes and
// waits for them to end. The parent closes its own tables before the start and reopens them
// afterwards, so what it counts is what the workers left on disk. Keys are gathered in a multiset,
// where a row added twice stays visible as a second copy.
constexpr int kStations = 4;
constexpr int kRows = 400;

class FourStationsImport : public trade::testing::TradeTest {};

TEST_F(FourStationsImport, EveryCodeGroupAndPairOnce) {
  std::string file;
  for (int i = 0; i < kRows; ++i) {
    const char letter = static_cast<char>('A' + i % 20);
    // Codes K-0 to K-399 differ, while the letter repeats after 20 rows and the substitute after
    // 50: row 57 gives K-57, group R and Z-7.
    file += "xxxxK-" + std::to_string(i) + "\tNazwa\t" + letter + "\t5%\t1,00\t2,00\t\tZ-" +
            std::to_string(i % 50) + "\t1\r\n";
  }
  fs::create_directories(dir_.path() / "SRC");
  testkit::write_file(dir_.path() / "SRC" / "plik.txt", file);
  // The list exists, as once its window has shown it.
  shell::settings::declare_group(cx_, shell::settings::groups::kCenZew);
  for (auto [name, value] : {std::pair{"cen_frm1", "I"}, {"cen_trg1", "LISTY"}})
    cx_.vars->set(name, Value(value));
  ASSERT_EQ(open_list(cx_, list_settings(cx_, 1)), ListOpen::Opened);
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= kStations; ++k) args.push_back({dir_.path().string(), std::to_string(k)});
  auto run = testkit::run_stations(QEL_IMPORT_WORKER, dir_.path(), args, 120);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  // The worker exits with 3 when its import showed a message, so 0 also means a silent import.
  for (int st : run.statuses) EXPECT_EQ(st, 0);
  ASSERT_TRUE(data::open_all(cx_));
  auto count_keys = [&](const std::string& table, const std::vector<std::string>& fields) {
    std::multiset<std::string> keys;
    store::UseOptions uo;
    uo.alias = "SEEN";
    uo.area = 32000;
    // The table may already be open from open_all, hence a second opening under its own alias and
    // area.
    uo.again = true;
    EXPECT_TRUE(s().use(table, uo)) << table;
    s().scan(*s().area(32000), [&] {
      std::string k;
      // The separator keeps two fields from running together: AB with C and A with BC stay
      // different keys.
      for (const auto& f : fields) k += text::display(*s().field("SEEN", f)) + "|";
      keys.insert(k);
      return true;
    });
    s().close(32000);
    return keys;
  };
  auto once = [](const std::multiset<std::string>& keys) {
    for (const auto& k : keys)
      if (keys.count(k) != 1) return false;
    return true;
  };
  auto list = count_keys((dir_.path() / "LISTY" / "CENY_DU").string(), {"KOD_PROD"});
  EXPECT_EQ(list.size(), static_cast<size_t>(kRows));
  EXPECT_TRUE(once(list));
  auto groups = count_keys((dir_.path() / "RAB_GR").string(), {"KONTRAHENT", "INDEKS"});
  EXPECT_EQ(groups.size(), 20u);
  EXPECT_TRUE(once(groups));
  // Only 50 substitutes exist, but each code is paired with one, which makes 400 pairs.
  auto pairs = count_keys((dir_.path() / "ZAMIEN").string(), {"KOD_PROD", "KOD_PROD_Z"});
  EXPECT_EQ(pairs.size(), static_cast<size_t>(kRows));
  EXPECT_TRUE(once(pairs));
}

}  // namespace
}  // namespace qel::prices
