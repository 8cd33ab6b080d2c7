// The release of reservations (zam_o_opc with no date box ticked) over LINES
// reserved customer-order lines spread over CARDS stock cards, against SQLite
// doing the same work in the same run: per line its card's available stock
// raised by the reservation and the reservation set to 0, each line one
// change of its own. Both have the same cache budget and neither forces its
// writes to disk. Prints the times and ratio=<SQLite/ours>.
//   bench_orders_release [CARDS] [LINES]   (default 100000 200000)
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "orders/reservation_release.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::add_row;
using qel::bench::exec;
using qel::bench::fill;
using qel::bench::seconds;

bool build(Context& cx, int cards, long lines) {
  store::Session& s = *cx.session;
  const fs::path mag = cx.data_dir() / "MAG_01";
  const Date today = cx.clock().today();
  return fill(s, mag / "MAGAZYN.DBF",
              [&] {
                for (int g = 1; g <= cards; ++g)
                  if (!add_row(s, {{"indeks", Value(g, 0)},
                                   {"stan", Value(1000.0, 3)},
                                   {"stan_dp", Value(0.0, 3)}}))
                    return false;
                return true;
              }) &&
         fill(s, mag / "ZAM_PARO.DBF", [&] {
           for (long k = 0; k < lines; ++k)
             if (!add_row(s, {{"indeks", Value(static_cast<double>(k % cards + 1), 0)},
                              {"kontrahent", Value(static_cast<double>(k % 500 + 1), 0)},
                              {"ilosc", Value(2.0, 3)},
                              {"rezerwacja", Value(2.0, 3)},
                              {"termin", Value(today)},
                              {"data", Value(today)},
                              {"num_ewid", Value(static_cast<double>(k / 20 + 1), 0)}}))
               return false;
           return true;
         });
}

sqlite3* sqlite_build(const fs::path& file, long cache_kib, int cards, long lines) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(cache_kib) + ";");
  bench::map_peer(db);
  exec(db,
       "CREATE TABLE card(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL);"
       "CREATE TABLE line(id INTEGER PRIMARY KEY, indeks INTEGER, kontrahent INTEGER,"
       " rezerwacja REAL, termin INTEGER, data INTEGER);"
       "BEGIN;");
  for (int g = 1; g <= cards; ++g)
    exec(db, "INSERT INTO card VALUES(" + std::to_string(g) + ", 1000, 0)");
  sqlite3_stmt* ins;
  sqlite3_prepare_v2(db, "INSERT INTO line VALUES(NULL, ?, ?, 2, 0, 0)", -1, &ins, nullptr);
  for (long k = 0; k < lines; ++k) {
    sqlite3_bind_int(ins, 1, static_cast<int>(k % cards + 1));
    sqlite3_bind_int(ins, 2, static_cast<int>(k % 500 + 1));
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  exec(db, "COMMIT;");
  return db;
}

// Each reserved line: its card raised and the line cleared in one
// transaction, as ours does each line under its own lock.
double theirs(sqlite3* db, double& back) {
  sqlite3_stmt *scan, *card, *line;
  sqlite3_prepare_v2(db, "SELECT id, indeks, rezerwacja FROM line WHERE rezerwacja <> 0", -1, &scan,
                     nullptr);
  sqlite3_prepare_v2(db, "UPDATE card SET stan_dp = stan_dp + ? WHERE indeks = ?", -1, &card,
                     nullptr);
  sqlite3_prepare_v2(db, "UPDATE line SET rezerwacja = 0 WHERE id = ?", -1, &line, nullptr);
  back = 0;
  const double took = seconds([&] {
    while (sqlite3_step(scan) == SQLITE_ROW) {
      const double rez = sqlite3_column_double(scan, 2);
      exec(db, "BEGIN;");
      sqlite3_bind_double(card, 1, rez);
      sqlite3_bind_int(card, 2, sqlite3_column_int(scan, 1));
      sqlite3_step(card);
      sqlite3_reset(card);
      sqlite3_bind_int64(line, 1, sqlite3_column_int64(scan, 0));
      sqlite3_step(line);
      sqlite3_reset(line);
      exec(db, "COMMIT;");
      back += rez;
    }
  });
  sqlite3_finalize(scan);
  sqlite3_finalize(card);
  sqlite3_finalize(line);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int cards = argc > 1 ? std::atoi(argv[1]) : 100000;
  const long lines = argc > 2 ? std::atol(argv[2]) : 200000;
  const fs::path folder = fs::temp_directory_path() / "qel-bench-orders-release";
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  if (!bench::fresh_folder(folder)) return 1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    if (!build(cx, cards, lines)) std::exit(1);
  });
  std::printf("built %d cards, %ld reserved order lines in %.1f s\n", cards, lines, built);
  if (!bench::open_station(cx)) return 1;
  cx.vars->set("mag_akt", Value(1));
  orders::ReleaseForm f = orders::release_defaults(cx);
  f.by_due = false;
  int released = 0;
  const double ours = seconds([&] { released = orders::release_reservations(cx, f); });
  std::printf("ours release: %d lines, %.2f s\n", released, ours);
  sqlite3* db = sqlite_build(folder / "bench.sqlite", cache_kib, cards, lines);
  double back = 0;
  const double t = theirs(db, back);
  std::printf("sqlite release: %.0f given back, %.2f s\n", back, t);
  sqlite3_close(db);
  std::printf("ratio release=%.2f\n", t / std::max(ours, 1e-6));
  fs::remove_all(folder);
  return 0;
}
