// The item history of the work-order register: the lines of one item on
// one work order gathered from OBR_QORV, which has no tags, into the
// history's cursor, as the history window opens. The table holds LINES
// operation lines (default 500,000) over 2,500 work orders of 40 items;
// SQLite scans its untagged table into a temporary one the same way, with
// the same cache budget, neither forcing writes. Prints each side's time
// per history and ratio=<SQLite/ours> (higher is better for us). The data
// go to qel-bench-history in the current folder and are removed at the end.
//   bench_production_history [LINES] [ROUNDS]
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "production/history/item_history.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using bench::exec;
using bench::seconds;
using bench::Stmt;

constexpr int kOrders = 2500, kItems = 40;
constexpr double kOrder = 1234, kItem = 7;
const long kCacheKib = bench::cache_kib();
const Date kDay = *Date::from_ymd(2024, 3, 5);

// Line i: work order, item and quantity.
int order_of(int i) {
  return 1 + i % kOrders;
}
int item_of(int i) {
  return 1 + (i / kOrders) % kItems;
}
double quantity_of(int i) {
  return 1 + i % 7;
}

double ours(const fs::path& folder, int lines, int rounds, int64_t& found) {
  if (!bench::fresh_folder(folder)) return -1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!bench::open_station(cx)) return -1;
  store::Session& s = *cx.session;
  const DateTime tm(kDay, 0);
  if (!bench::fill(s, folder / "OBR_QORV.DBF", [&] {
        for (int i = 0; i < lines; ++i)
          if (!bench::add_row(s, {{"indeks", Value(item_of(i), 0)},
                                  {"ilosc", Value(quantity_of(i), 3)},
                                  {"rodzaj", Value("PT")},
                                  {"num_ewid", Value(i + 1, 0)},
                                  {"data", Value(kDay)},
                                  {"time_rej", Value(tm)},
                                  {"num_qorv", Value(order_of(i), 0)},
                                  {"dat_qorv", Value(kDay)}}))
            return false;
        return true;
      }))
    return -1;
  const double took = seconds([&] {
    for (int r = 0; r < rounds; ++r) {
      const production::ItemHistory h = production::prepare_history(cx, kItem, kOrder, kDay);
      found = h.prepared ? h.rows : -1;
      production::close_history(cx);
    }
  });
  return took / rounds;
}

double sqlite(const fs::path& file, int lines, int rounds, int64_t& found) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  const char* columns =
      "(indeks INTEGER, ilosc REAL, status TEXT, rodzaj TEXT, num_ewid INTEGER, data TEXT,"
      " godzina TEXT, kontrahent INTEGER, stan REAL, time_rej TEXT, num_qorv INTEGER,"
      " dat_qorv TEXT)";
  exec(db, std::string("CREATE TABLE obr") + columns);
  exec(db, "BEGIN");
  {
    Stmt in(db,
            "INSERT INTO obr VALUES(?, ?, '', 'PT', ?, '2024.03.05', '', 0, 0,"
            " '2024.03.05 00:00:00', ?, '2024.03.05')");
    for (int i = 0; i < lines; ++i)
      in.bind(1, item_of(i)).bind(2, quantity_of(i)).bind(3, i + 1).bind(4, order_of(i)).run();
  }
  exec(db, "COMMIT");
  exec(db, std::string("CREATE TEMP TABLE obrt") + columns);
  Stmt clear(db, "DELETE FROM obrt");
  Stmt copy(db,
            "INSERT INTO obrt SELECT * FROM obr WHERE indeks = ? AND num_qorv = ? AND"
            " dat_qorv = '2024.03.05'");
  Stmt count(db, "SELECT count(*) FROM obrt");
  const double took = seconds([&] {
    for (int r = 0; r < rounds; ++r) {
      clear.run();
      copy.bind(1, kItem).bind(2, kOrder).run();
      count.reset();
      found = count.row() ? static_cast<int64_t>(count.col(0)) : -1;
    }
  });
  sqlite3_close(db);
  return took / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 500000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  bench::print_peer_line(kCacheKib);
  const fs::path base = fs::current_path() / "qel-bench-history";
  fs::create_directories(base);
  int64_t ours_found = 0, peer_found = 0;
  const double a = ours(base / "data", lines, rounds, ours_found);
  const double b = sqlite(base / "history.db", lines, rounds, peer_found);
  fs::remove_all(base);
  if (a < 0 || b < 0 || ours_found != peer_found || ours_found <= 0) {
    std::fprintf(stderr, "the run failed (lines found: ours %lld, sqlite %lld)\n",
                 static_cast<long long>(ours_found), static_cast<long long>(peer_found));
    return 1;
  }
  std::printf(
      "history: %d lines, %lld of the item on its work order; ours %.2f ms, sqlite %.2f ms,"
      " ratio=%.2f\n",
      lines, static_cast<long long>(ours_found), a * 1000, b * 1000, b / a);
  return 0;
}
