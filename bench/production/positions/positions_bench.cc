// The positions window's grid narrowed to one work order over 200,000
// work-order lines of 1,000 work orders: the range of the work order's
// entry number read from its tag (the row count), then the first screen
// painted, with the work order's number text and the goods card looked up
// once per screen. SQLite does the same (the count of the work order's
// lines by its index, then its first screen with the work order and the
// card joined) in the same run with the same cache budget, neither forcing
// writes. Prints each side's time per
// narrowing and ratio=<SQLite/ours> (higher is better for us).
//   bench_production_positions [LINES] [NARROWINGS]
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "folder_context.h"
#include "platform/text/format.h"
#include "production/positions/positions_source.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using bench::exec;
using bench::fill;
using bench::seconds;
using bench::Stmt;

constexpr int kWorkOrders = 1000, kGoods = 5000, kScreen = 30;
const long kCacheKib = bench::cache_kib();
const Date kDay = *Date::from_ymd(2024, 3, 5);

// Line i belongs to work order 1 + i % kWorkOrders (spread over the file, as
// ordered quantities arrive) and names goods 1 + i % kGoods.
int order_of(int i) {
  return 1 + i % kWorkOrders;
}
int goods_of(int i) {
  return 1 + (i * 7) % kGoods;
}

bool build(Context& cx, int lines) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  auto add = [&](const trade::Fields& f) { return bench::add_row(s, f); };
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                for (int g = 1; g <= kGoods; ++g)
                  if (!add({{"indeks", Value(g, 0)},
                            {"kod_prod", Value(bench::code_of(g))},
                            {"nazwa", Value("Towar " + std::to_string(g))},
                            {"jedn_miary", Value("szt")}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "ZLC_QORV.DBF",
              [&] {
                for (int w = 1; w <= kWorkOrders; ++w)
                  if (!add({{"num_ewid", Value(w, 0)},
                            {"data", Value(kDay)},
                            {"zlec_qorv", Value("ZL/" + std::to_string(w))}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "ZLC_PART.DBF", [&] {
           for (int i = 0; i < lines; ++i)
             if (!add({{"num_qorv", Value(order_of(i), 0)},
                       {"dat_qorv", Value(kDay)},
                       {"indeks", Value(goods_of(i), 0)},
                       {"nazwa", Value("Towar " + std::to_string(goods_of(i)))},
                       {"il_zam", Value(i % 17, 3)}}))
               return false;
           return true;
         });
}

// What one narrowing reads: rows, and a checksum so nothing is skipped.
struct Read {
  long rows = 0, shown = 0;
  double sum = 0;
};

double ours(const fs::path& folder, int lines, int narrowings, Read& got) {
  if (!bench::fresh_folder(folder)) return -1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!build(cx, lines) || !bench::open_station(cx)) return -1;
  production::PositionsSource src(cx);
  return seconds([&] {
           for (int n = 0; n < narrowings; ++n) {
             src.narrow(1 + (n * 37) % kWorkOrders, kDay);
             const int64_t rows = src.row_count();
             src.reading_screen(true);
             for (int64_t p = 0; p < std::min<int64_t>(rows, kScreen); ++p) {
               const int64_t rec = src.record_at(p);
               const double ind = src.field(rec, "indeks").number();
               got.sum += src.field(rec, "il_zam").number() + ind;
               got.sum += src.work_order_text(src.field(rec, "num_qorv").number(), kDay).size();
               got.sum += src.card(ind).nazwa.size();
               ++got.shown;
             }
             src.reading_screen(false);
             got.rows += rows;
           }
         }) /
         narrowings;
}

double sqlite(const fs::path& file, int lines, int narrowings, Read& got) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  exec(db,
       "CREATE TABLE goods(indeks INTEGER PRIMARY KEY, kod_prod TEXT, nazwa TEXT, jm TEXT);"
       "CREATE TABLE zlw(num_ewid INTEGER, data TEXT, zlec_qorv TEXT);"
       "CREATE INDEX zlw1 ON zlw(num_ewid, data);"
       "CREATE TABLE part(num_qorv INTEGER, dat_qorv TEXT, indeks INTEGER, nazwa TEXT,"
       " il_zam REAL, il_pot REAL, il_pz REAL, il_wyd REAL, il_zwr REAL, il_mm1 REAL,"
       " il_mm2 REAL, il_zab REAL);"
       "CREATE INDEX part1 ON part(num_qorv);");
  exec(db, "BEGIN");
  {
    Stmt g(db, "INSERT INTO goods VALUES(?, ?, ?, 'szt')");
    for (int i = 1; i <= kGoods; ++i)
      g.bind(1, i).bind(2, bench::code_of(i)).bind(3, "Towar " + std::to_string(i)).run();
    Stmt w(db, "INSERT INTO zlw VALUES(?, '2024.03.05', ?)");
    for (int i = 1; i <= kWorkOrders; ++i) w.bind(1, i).bind(2, "ZL/" + std::to_string(i)).run();
    Stmt p(db, "INSERT INTO part VALUES(?, '2024.03.05', ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)");
    for (int i = 0; i < lines; ++i)
      p.bind(1, order_of(i))
          .bind(2, goods_of(i))
          .bind(3, "Towar " + std::to_string(goods_of(i)))
          .bind(4, i % 17)
          .run();
  }
  exec(db, "COMMIT");
  Stmt count(db, "SELECT count(*) FROM part WHERE num_qorv = ? AND dat_qorv = '2024.03.05'");
  Stmt q(db,
         "SELECT p.indeks, p.il_zam, w.zlec_qorv, g.nazwa, g.kod_prod, g.jm FROM part p"
         " LEFT JOIN zlw w ON w.num_ewid = p.num_qorv AND w.data = p.dat_qorv"
         " LEFT JOIN goods g ON g.indeks = p.indeks"
         " WHERE p.num_qorv = ? AND p.dat_qorv = '2024.03.05' ORDER BY p.rowid LIMIT ?");
  const double took = seconds([&] {
    for (int n = 0; n < narrowings; ++n) {
      const int w = 1 + (n * 37) % kWorkOrders;
      count.reset();
      count.bind(1, w);
      if (count.row()) got.rows += sqlite3_column_int64(count.st, 0);
      q.reset();
      q.bind(1, w).bind(2, kScreen);
      while (q.row()) {
        got.sum += q.col(1) + q.col(0);
        got.sum += sqlite3_column_bytes(q.st, 2) + sqlite3_column_bytes(q.st, 3);
        ++got.shown;
      }
    }
  });
  sqlite3_close(db);
  return took / narrowings;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int narrowings = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  bench::print_peer_line(kCacheKib);
  const fs::path base =
      fs::temp_directory_path() / ("qel-bench-positions-" + std::to_string(getpid()));
  fs::create_directories(base);
  Read a, b;
  const double ta = ours(base / "data", lines, narrowings, a);
  const double tb = sqlite(base / "positions.db", lines, narrowings, b);
  fs::remove_all(base);
  if (ta < 0 || tb < 0 || a.rows != b.rows || a.shown != b.shown || a.rows == 0) {
    std::fprintf(stderr, "the run failed (rows ours %ld, sqlite %ld)\n", a.rows, b.rows);
    return 1;
  }
  std::printf(
      "positions: %d lines narrowed to one work order of %ld, %d times; ours %.3f ms,"
      " sqlite %.3f ms, ratio=%.2f\n",
      lines, a.rows / narrowings, narrowings, ta * 1000, tb * 1000, tb / ta);
  return 0;
}
