// The analysis of the orders-ready list over CUSTOMERS customers with LINES
// open order positions among them (every customer sought in the positions'
// customer tag, each position counted, covered ones noted by order), against
// SQLite's grouped query of the same counts in the same run. Prints
// analyses per second on both sides and ratio=<ours/SQLite> (higher is
// better for us).
//   bench_sales_ready [CUSTOMERS] [LINES] [RUNS]
#include <sqlite3.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "sales/options/ready_orders.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

using qel::bench::seconds;

// Position n of customer c: every other one covered by its reservation, so
// the analysis counts both kinds and notes half the orders.
double reserved(int n) {
  return n % 2 == 0 ? 4 : 1;
}

double ours(const fs::path& folder, int customers, int lines, int runs, double& ready) {
  if (!bench::fresh_folder(folder)) return -1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!bench::open_station(cx)) return -1;
  trade::init_spr(cx);
  store::Session& s = *cx.session;
  for (int c = 1; c <= customers; ++c) {
    s.append_blank("ODB");
    s.replace("ODB", {{"kod", Value(c)}, {"nazwa", Value("Klient " + std::to_string(c))}});
  }
  const Value day(*Date::from_ymd(2024, 5, 2));
  for (int n = 0; n < lines; ++n) {
    const int c = n % customers + 1;
    s.append_blank("ZMP_O");
    s.replace("ZMP_O", {{"kontrahent", Value(c)},
                        {"indeks", Value(n % 5000 + 1)},
                        {"ilosc", Value(4)},
                        {"realizacja", Value(0)},
                        {"rezerwacja", Value(reserved(n))},
                        {"num_ewid", Value(c)},
                        {"data", day},
                        {"godzina", Value("10:00")},
                        {"status", Value(" ")}});
  }
  const double t = seconds([&] {
    for (int r = 0; r < runs; ++r) sales::analyse_orders(cx);
  });
  ready = 0;
  for (bool m = s.go_top("OZM"); m && !s.eof("OZM"); m = s.skip(1, "OZM"))
    ready += trade::num(s, "OZM", "il_rez");
  return t;
}

double sqlite_side(const fs::path& file, int customers, int lines, int runs, double& ready) {
  sqlite3* db = bench::open_peer(file, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  exec(db,
       "CREATE TABLE odb(kod INTEGER PRIMARY KEY, nazwa TEXT);"
       "CREATE TABLE zmp(kontrahent INTEGER, status TEXT, indeks INTEGER, data TEXT, ilosc REAL,"
       " realizacja REAL, rezerwacja REAL, num_ewid INTEGER, godzina TEXT);"
       "CREATE INDEX zmp2 ON zmp(kontrahent, status, indeks, data);"
       "CREATE INDEX zmp4 ON zmp(num_ewid, data, godzina, indeks);"
       "CREATE INDEX zmp1 ON zmp(indeks); CREATE INDEX zmp3 ON zmp(data, indeks);");
  exec(db, "BEGIN");
  {
    Stmt ins_odb(db, "INSERT INTO odb VALUES(?, ?)");
    for (int c = 1; c <= customers; ++c)
      ins_odb.bind(1, c).bind(2, "Klient " + std::to_string(c)).run();
    Stmt ins(db, "INSERT INTO zmp VALUES(?, ' ', ?, '2024.05.02', 4, 0, ?, ?, '10:00')");
    for (int n = 0; n < lines; ++n) {
      const int c = n % customers + 1;
      ins.bind(1, c).bind(2, n % 5000 + 1).bind(3, reserved(n)).bind(4, c).run();
    }
  }
  exec(db, "COMMIT");
  // Ours writes its result cursors (OZM: a row per customer listed, ZMS: a
  // row per order with a covered position) and checks each such order's
  // positions: so does the peer, into temporary tables.
  exec(db,
       "CREATE TEMP TABLE ozm(kod INTEGER, nazwa TEXT, il_poz INTEGER, il_rez INTEGER);"
       "CREATE TEMP TABLE zms(num_ewid INTEGER, data TEXT, godzina TEXT);");
  Stmt clear(db, "DELETE FROM ozm");
  Stmt clear_orders(db, "DELETE FROM zms");
  Stmt list(db,
            "INSERT INTO ozm SELECT o.kod, o.nazwa, SUM(z.ilosc > z.realizacja),"
            " SUM(z.ilosc > z.realizacja AND z.rezerwacja >= z.ilosc - z.realizacja)"
            " FROM odb o JOIN zmp z ON z.kontrahent = o.kod AND z.status = ' '"
            " GROUP BY o.kod ORDER BY o.kod");
  Stmt count(db, "SELECT il_rez FROM ozm");
  Stmt orders(db,
              "INSERT INTO zms SELECT DISTINCT num_ewid, data, godzina FROM zmp WHERE status ="
              " ' ' AND ilosc > realizacja AND rezerwacja >= ilosc - realizacja");
  Stmt whole(db,
             "SELECT z.num_ewid FROM zms s JOIN zmp z ON z.num_ewid = s.num_ewid AND z.data ="
             " s.data AND z.godzina = s.godzina GROUP BY z.num_ewid, z.data, z.godzina"
             " HAVING SUM(z.status <> ' ' OR z.ilosc > z.realizacja + z.rezerwacja) = 0");
  Stmt close(db, "UPDATE zmp SET status = 'R' WHERE status = ' ' AND ilosc <= realizacja");
  const double t = seconds([&] {
    for (int r = 0; r < runs; ++r) {
      exec(db, "BEGIN");
      clear.run();
      clear_orders.run();
      list.run();
      ready = 0;
      while (count.row()) ready += count.col(0);
      count.reset();
      orders.run();
      while (whole.row()) {
      }
      whole.reset();
      close.run();
      exec(db, "COMMIT");
    }
  });
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int customers = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int lines = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  const fs::path base =
      fs::temp_directory_path() / ("qel_bench_sales_ready_" + std::to_string(getpid()));
  double ready_ours = 0, ready_sql = 0;
  const double a = ours(base / "data", customers, lines, runs, ready_ours);
  const double b = sqlite_side(base / "ready.sqlite", customers, lines, runs, ready_sql);
  if (a < 0) {
    std::fprintf(stderr, "the data folder could not be prepared\n");
    return 1;
  }
  if (ready_ours != ready_sql)
    std::fprintf(stderr, "ready positions differ: ours %.0f, sqlite %.0f\n", ready_ours, ready_sql);
  std::printf(
      "analysis of %d customers, %d order positions: ours %.2f/s, sqlite %.2f/s, ratio=%.2f\n",
      customers, lines, runs / a, runs / b, b / a);
  fs::remove_all(base);
  return 0;
}
