// Two workstations, each a process, at the same moment: loading catalogue
// part codes takes no index twice, gives no code two cards and leaves
// IND_FIR.MEM at the higher index; taking a deposit each gives two entry
// numbers; sending one car's request gives two files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/open/built_folder.h"
#include "data/open/open_tables.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "testkit/temp_dir.h"
#include "trade/station_context.h"
#include "trade/stations_at_once.h"
#include "trade/trade_env.h"

namespace qel::service {
namespace {

using trade::num;

// Starts two worker processes on one temporary data folder and, once both have ended, opens the
// tables or lists the files to see whether they got in each other's way. Each scenario function
// prepares a fresh folder, runs the workers in one mode and returns a text of what went wrong,
// empty when all was well. The tests repeat their scenario, since a clash between processes need
// not show in a single run. The expected figures depend on the work the worker does in each mode.
struct Folder {
  testkit::TempDir dir;
  // Sets ind_fir to 100 so that the cards made by the stations can be told from those already in
  // the folder by an index of 100 or more.
  bool prepare() {
    data::testing::copy_built_folder(dir.path());
    vars::VarStore one;
    one.declare("ind_fir", Value(100, 0));
    return one.save(dir.path() / "IND_FIR.MEM");
  }
  testkit::StationsRun run(const char* mode) {
    // The order is the worker's command line: folder, station number, mode. It exits with 2 on a
    // wrong count or an unknown mode.
    const std::vector<std::vector<std::string>> args = {{dir.path().string(), "1", mode},
                                                        {dir.path().string(), "2", mode}};
    return testkit::run_stations(QEL_COOP_WORKER, dir.path(), args);
  }
};

std::string codes_at_once() {
  Folder f;
  if (!f.prepare()) return "the folder was not prepared";
  const testkit::StationsRun r = f.run("codes");
  if (!r.ready || !r.ended) return "the stations did not run to their end";
  std::ostringstream wrong;
  // The worker ends with 1 when its tables did not open and with 3 when its work failed.
  for (const int st : r.statuses)
    if (st != 0) wrong << "a station ended with " << st << "; ";
  // Opened only after both workers have ended, so the scan sees their finished work.
  trade::testing::StationContext st(f.dir.path(), *DateTime::from_parts(2026, 12, 28, 9, 0, 0));
  Context& cx = st.cx;
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return "tables did not open";
  store::Session& s = *cx.session;
  std::set<double> indexes;
  std::map<std::string, int> per_code;
  double highest = 0;
  int cards = 0;
  s.scan(*s.area("CN"), [&] {
    const double ind = num(s, "CN", "indeks");
    if (ind >= 100) {
      ++cards;
      indexes.insert(ind);
      // Trimmed so that the blanks filling the field do not get into the key or the message.
      ++per_code[text::alltrim(trade::txt(s, "CN", "kod_prod"))];
      highest = std::max(highest, ind);
    }
    return true;
  });
  // Ten SHARED codes that both stations load, plus ten S1- and ten S2- codes of their own: 10 + 10
  // + 10 = 30. A shared code carded twice would raise the count.
  if (cards != 30) wrong << cards << " cards of 30 codes; ";
  // The set drops repeats, so 30 cards with 29 different indexes mean that one index was given
  // twice.
  if (static_cast<int>(indexes.size()) != cards) wrong << "an index twice; ";
  for (const auto& [code, n] : per_code)
    if (n != 1) wrong << code << " " << n << " times; ";
  // One stock card and one currency row per new card, whoever loaded it.
  for (const char* alias : {"MG", "DEW"}) {
    if (!s.area(alias)) {
      wrong << alias << " not open; ";
      continue;
    }
    std::map<double, int> rows;
    s.scan(*s.area(alias), [&] {
      if (const double ind = num(s, alias, "indeks"); ind >= 100) ++rows[ind];
      return true;
    });
    // Compares the number of different indexes; the loop after it finds an index that has more
    // than one row.
    if (static_cast<int>(rows.size()) != cards)
      wrong << alias << " rows for " << rows.size() << " cards; ";
    for (const auto& [ind, n] : rows)
      if (n != 1) wrong << alias << " " << n << " rows of index " << ind << "; ";
  }
  vars::VarStore one;
  // The pointer from find refers into the store, which therefore has to outlive the comparison. A
  // file that cannot be restored counts as wrong, like a missing variable.
  const Value* v = one.restore(f.dir.path() / "IND_FIR.MEM") ? one.find("ind_fir") : nullptr;
  if (!v || v->number() != highest)
    wrong << "IND_FIR.MEM not the highest index " << highest << "; ";
  return wrong.str();
}

TEST(CoopStations, BothLoadNewPartCodesAtOnce) {
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(5, codes_at_once, failed);
  EXPECT_EQ(failed, 0) << seen;
}

std::string deposits_at_once() {
  Folder f;
  if (!f.prepare()) return "the folder was not prepared";
  {
    // The block ends this context before the workers start, so the preparing process does not keep
    // the tables open beside them.
    trade::testing::StationContext st(f.dir.path(), *DateTime::from_parts(2026, 12, 28, 7, 0, 0));
    Context& cx = st.cx;
    if (!data::open_all(cx)) return "tables did not open";
    store::Session& s = *cx.session;
    // With the register emptied, numbering begins at 1, which is why exactly 1 and 2 are expected
    // below.
    s.scan(*s.area("DPZ"), [&] { return s.delete_record("DPZ"), true; });
    // Both workers take their deposit for customer 55, and a deposit of an unknown customer is
    // refused.
    s.append_blank("ODB");
    s.replace("ODB", {{"kod", Value(55)}, {"nazwa_1", Value("Jan")}});
    s.close_all();
  }
  const testkit::StationsRun r = f.run("deposit");
  if (!r.ready || !r.ended) return "the stations did not run to their end";
  std::ostringstream wrong;
  for (const int st : r.statuses)
    if (st != 0) wrong << "a station ended with " << st << "; ";
  trade::testing::StationContext st(f.dir.path(), *DateTime::from_parts(2026, 12, 28, 9, 0, 0));
  Context& cx = st.cx;
  if (!data::open_all(cx)) return "tables did not open";
  store::Session& s = *cx.session;
  // A multiset keeps repeats, so two deposits with the same number are reported as "1 1".
  std::multiset<double> numbers;
  s.scan(*s.area("DPZ"), [&] { return numbers.insert(num(s, "DPZ", "num_ewid")), true; });
  if (numbers != std::multiset<double>{1, 2}) {
    wrong << "numbers:";
    for (double n : numbers) wrong << " " << n;
  }
  return wrong.str();
}

TEST(CoopStations, BothTakeADepositAtOnce) {
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(5, deposits_at_once, failed);
  EXPECT_EQ(failed, 0) << seen;
}

std::string requests_at_once() {
  Folder f;
  if (!f.prepare()) return "the folder was not prepared";
  const std::filesystem::path folder = f.dir.path() / "vud" / "zam_yop";
  // Made before the workers start, so that neither depends on the other to create it.
  std::filesystem::create_directories(folder);
  const testkit::StationsRun r = f.run("request");
  if (!r.ready || !r.ended) return "the stations did not run to their end";
  std::ostringstream wrong;
  for (const int st : r.statuses)
    if (st != 0) wrong << "a station ended with " << st << "; ";
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files.insert(e.path().filename().string());
  // Vehicle 123 padded to six digits gives the name, and the extension counts up from 000. A
  // second request written over the first would leave one file.
  if (files != std::set<std::string>{"ZS000123.000", "ZS000123.001"}) {
    wrong << "files:";
    for (const std::string& n : files) wrong << " " << n;
  }
  return wrong.str();
}

TEST(CoopStations, BothSendOneCarsRequestAtOnce) {
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(5, requests_at_once, failed);
  EXPECT_EQ(failed, 0) << seen;
}

}  // namespace
}  // namespace qel::service
