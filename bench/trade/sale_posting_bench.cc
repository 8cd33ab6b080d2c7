// Registering a 200-line sale into a warehouse whose 200 goods have 1,000
// delivery batches each (200,000 batches, appended goods by goods in turn,
// so that one goods' batches lie spread over the file), against SQLite
// doing the same work in the same run: available stock taken as each line
// is entered, the number, the register entry, then per line the stock card
// at moving average cost, the turnover line and the batches walked oldest
// first. Prints lines per second on both sides and ratio=<ours/SQLite>
// (higher is better for us).
//   bench_trade_posting [SALES]   (default 10 sales of 200 lines)
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/scenario/document_desk.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::map_peer;
using qel::bench::Stmt;

constexpr int kGoods = 200;     // one sale line per goods
constexpr int kBatches = 1000;  // per goods
constexpr int kOpen = 10;       // the newest batches still hold stock
constexpr double kPerBatch = 10;
// Both engines get what our index caches may hold of one table at most: the
// stored pages and the decoded nodes (up to 2 kB each).
const long kCacheKib = [] {
  const cdx::IndexOptions o;
  return static_cast<long>((o.cache_pages * 512 + o.cache_nodes * 2048) / 1024);
}();

using qel::bench::seconds;

double batch_cost(int g, int k) {
  return 2 + (g % 7) * 0.1 + (k % 5) * 0.01;
}

// One table of the folder opened exclusively for filling.
using qel::bench::fill;

bool build_stock(Context& cx) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  auto add = [&](const trade::Fields& f) { return s.append_blank("FILL") && s.replace("FILL", f); };
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                for (int g = 1; g <= kGoods; ++g)
                  if (!add({{"indeks", Value(g, 0)}, {"vat", Value(23)}})) return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "MAGAZYN.DBF",
              [&] {
                for (int g = 1; g <= kGoods; ++g) {
                  const double stan = kOpen * kPerBatch;
                  if (!add({{"indeks", Value(g, 0)},
                            {"stan", Value(stan)},
                            {"stan_dp", Value(stan)},
                            {"stan_wz", Value(stan * 2)},
                            {"cenaz", Value(2)}}))
                    return false;
                }
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "DOS_PART.DBF", [&] {
           for (int k = 0; k < kBatches; ++k)
             for (int g = 1; g <= kGoods; ++g) {
               const double left = k >= kBatches - kOpen ? kPerBatch : 0;
               if (!add({{"indeks", Value(g, 0)},
                         {"weszlo", Value(kPerBatch)},
                         {"weszlo_l", Value(kPerBatch)},
                         {"zeszlo", Value(kPerBatch - left)},
                         {"zeszlo_l", Value(kPerBatch - left)},
                         {"stan", Value(left)},
                         {"stan_l", Value(left)},
                         {"cenaz", Value(batch_cost(g, k))}}))
                 return false;
             }
           return true;
         });
}

bool open_station(Context& cx) {
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false) || !data::open_dok(cx, 1, "S"))
    return false;
  trade::register_trade(cx.registry());
  trade::init_mag(cx);
  trade::init_spr(cx);
  for (const char* n : {"cen_zak", "cen_zak2", "old_cenaz"}) cx.vars->set(n, Value(0));
  return true;
}

double ours(const fs::path& folder, int sales) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    datagen::FolderContext verify(folder);
    data::check_sys(verify.cx, 2);
    if (verify.ends != 1) return -1;
  }
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    if (!build_stock(cx)) std::exit(1);
  });
  std::printf("built %d goods with %d batches each in %.2f s\n", kGoods, kBatches, built);
  if (!open_station(cx)) return -1;
  std::vector<trade::scenario::Line> lines;
  for (int g = 1; g <= kGoods; ++g) lines.push_back({double(g), 1, 0, 5, 4, ""});
  trade::scenario::Desk desk(cx);
  const Date day = *Date::from_ymd(2024, 3, 5);
  bool ok = true;
  const double took = seconds([&] {
    for (int i = 0; i < sales && ok; ++i) ok = desk.sale("FV", lines, day, 44).ne > 0;
  });
  if (!ok || cx.errors().count() > 0) return -1;
  return took;
}

// --- SQLite doing the same work

sqlite3* sqlite_stock(const fs::path& file) {
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;");
  exec(db, ("PRAGMA cache_size=-" + std::to_string(kCacheKib) + ";").c_str());
  map_peer(db);
  // The tables with the indexes our tables hold: the register's three tags,
  // the turnover's four, the card's and the batches' one, and the station's
  // work table of the lines being entered.
  exec(db,
       "CREATE TABLE counter(kind TEXT PRIMARY KEY, n INTEGER);"
       "INSERT INTO counter VALUES('FV', 0);"
       "CREATE TABLE register(num_ewid INTEGER, dokument TEXT, data TEXT, time_rej TEXT,"
       " u_stamp TEXT, invoice_ne INTEGER, invoice_dt TEXT, invoice_nr TEXT, kontrahent INTEGER);"
       "CREATE INDEX register1 ON register(data);"
       "CREATE INDEX register2 ON register(num_ewid, data, time_rej, u_stamp);"
       "CREATE INDEX register3 ON register(invoice_ne, invoice_dt, invoice_nr);"
       "CREATE TABLE card(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL, stan_wz REAL,"
       " cenaz REAL, spm REAL, spm_wz REAL);"
       "CREATE TABLE batch(indeks INTEGER, weszlo REAL, zeszlo REAL, stan REAL, cenaz REAL);"
       "CREATE INDEX batch1 ON batch(indeks);"
       "CREATE TABLE turnover(indeks INTEGER, ilosc REAL, cenaz REAL, cenar REAL, num_ewid"
       " INTEGER, stan REAL, data TEXT, kontrahent INTEGER, rodzaj TEXT, subkonto INTEGER,"
       " time_rej TEXT, u_stamp TEXT);"
       "CREATE INDEX turnover1 ON turnover(indeks, data);"
       "CREATE INDEX turnover2 ON turnover(kontrahent, indeks, data);"
       "CREATE INDEX turnover3 ON turnover(rodzaj, data, indeks, subkonto);"
       "CREATE INDEX turnover4 ON turnover(num_ewid, data, time_rej, u_stamp);"
       "CREATE TABLE lines(indeks INTEGER, ilosc REAL, cenar REAL, cenas REAL, status TEXT,"
       " cenaz REAL);"
       "BEGIN;");
  Stmt card(db, "INSERT INTO card VALUES(?, ?, ?, ?, 2, 0, 0)");
  for (int g = 1; g <= kGoods; ++g)
    card.bind(1, g)
        .bind(2, kOpen * kPerBatch)
        .bind(3, kOpen * kPerBatch)
        .bind(4, kOpen * kPerBatch * 2)
        .run();
  Stmt batch(db, "INSERT INTO batch VALUES(?, ?, ?, ?, ?)");
  for (int k = 0; k < kBatches; ++k)
    for (int g = 1; g <= kGoods; ++g) {
      const double left = k >= kBatches - kOpen ? kPerBatch : 0;
      batch.bind(1, g)
          .bind(2, kPerBatch)
          .bind(3, kPerBatch - left)
          .bind(4, left)
          .bind(5, batch_cost(g, k))
          .run();
    }
  exec(db, "COMMIT;");
  return db;
}

void sqlite_sale(sqlite3* db, int ne) {
  exec(db, "BEGIN;");
  Stmt reserve(db,
               "UPDATE card SET stan_dp = max(stan_dp - min(?2, stan_dp), 0) WHERE indeks = ?1");
  Stmt enter(db, "INSERT INTO lines VALUES(?, 1, 5, 4, '', 0)");
  for (int g = 1; g <= kGoods; ++g) {
    reserve.bind(1, g).bind(2, 1).run();
    enter.bind(1, g).run();
  }
  exec(db, "UPDATE counter SET n = n + 1 WHERE kind = 'FV';");
  Stmt entry(db,
             "INSERT INTO register VALUES(?, '00001/24', '2024-03-05', '12:00:00', 'ADM', 0,"
             " '', '', 44)");
  entry.bind(1, ne).run();
  Stmt get(db, "SELECT stan, stan_wz FROM card WHERE indeks = ?");
  Stmt put(db,
           "UPDATE card SET stan = ?2, stan_wz = ?3, cenaz = ?4, spm = spm + ?5,"
           " spm_wz = spm_wz + ?6 WHERE indeks = ?1");
  Stmt line(db,
            "INSERT INTO turnover VALUES(?, ?, ?, 5, ?, ?, '2024-03-05', 44, 'FV', 0,"
            " '12:00:00', 'ADM')");
  Stmt cost(db,
            "UPDATE lines SET cenaz = ?2 WHERE rowid = (SELECT min(rowid) FROM lines"
            " WHERE indeks = ?1)");
  Stmt walk(db, "SELECT rowid, weszlo, zeszlo FROM batch WHERE indeks = ? ORDER BY rowid");
  Stmt take(db, "UPDATE batch SET zeszlo = ?2, stan = ?3 WHERE rowid = ?1");
  for (int g = 1; g <= kGoods; ++g) {
    const double q = 1;
    get.bind(1, g);
    get.row();
    const double stan = get.col(0), wz = get.col(1);
    get.reset();
    const double c = stan != 0 ? std::round(std::fabs(wz / stan) * 1e4) / 1e4 : 2;
    const double left_wz = wz - c * q, left = stan - q;
    put.bind(1, g)
        .bind(2, left)
        .bind(3, left_wz)
        .bind(4, left ? std::fabs(left_wz / left) : c)
        .bind(5, q)
        .bind(6, c * q)
        .run();
    line.bind(1, g).bind(2, q).bind(3, c).bind(4, ne).bind(5, left).run();
    cost.bind(1, g).bind(2, c).run();
    double need = q;
    walk.bind(1, g);
    while (walk.row()) {
      const double in = walk.col(1), out = walk.col(2);
      const double t = need > 0 ? std::min(need, std::max(in - out, 0.0)) : 0;
      if (t > 0) take.bind(1, walk.col(0)).bind(2, out + t).bind(3, in - out - t).run();
      need -= t;
    }
    walk.reset();
  }
  exec(db, "DELETE FROM lines; COMMIT;");
}

double theirs(const fs::path& file, int sales) {
  sqlite3* db = sqlite_stock(file);
  const double took = seconds([&] {
    for (int i = 0; i < sales; ++i) sqlite_sale(db, i + 1);
  });
  sqlite3_close(db);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int sales = argc > 1 ? std::atoi(argv[1]) : 10;
  qel::bench::print_peer_line(kCacheKib);
  std::printf(
      "durability: no forced writes on either side (sqlite synchronous=OFF, ours no FLUSH)\n");
  const fs::path dir = fs::temp_directory_path() / ("qel-bench-trade-" + std::to_string(getpid()));
  const double a = ours(dir / "folder", sales);
  if (a < 0) {
    std::fputs("bench_trade_posting: the sale did not register\n", stderr);
    return 1;
  }
  const double b = theirs(dir / "sqlite.db", sales);
  const long lines = static_cast<long>(sales) * kGoods;
  std::printf("%-22s lines=%ld ours=%.0f/s sqlite=%.0f/s ratio=%.2f (%.1f ms per sale)\n",
              "sale of 200 lines", lines, lines / a, lines / b, b / a, a * 1000 / sales);
  fs::remove_all(dir);
  return 0;
}
