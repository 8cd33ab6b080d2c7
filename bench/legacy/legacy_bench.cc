// The library's stocktaking printout (rem_drk) over a warehouse of N goods
// (default 100,000) on a data folder built by the structure verification:
// every goods card in index order with its stock card, through the name
// fragment, producer-code, location and reserve-location patterns and the
// non-zero stock test, into the printout's cursor ROB; once with every
// pattern open, once with a name fragment and two location patterns. The
// layouts folder is empty, so only the rows are made. SQLite makes the same
// rows from the same tables with the same cache budget. Prints goods per
// second on both sides and ratio=<ours/SQLite> (higher is better for us).
//   bench_legacy [GOODS]
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "stock/stocktaking/rem_drk.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::seconds;
using qel::bench::Stmt;

const long kCacheKib = bench::cache_kib();

// One card in seven holds nothing; locations alternate between two rows of
// shelves, reserve locations among three.
double stan_of(int i) {
  return i % 7 == 0 ? 0 : 1 + i % 5;
}
std::string lokal_of(int i) {
  return std::string(i % 2 ? "A-" : "B-") + std::to_string(i % 100);
}
std::string rez_of(int i) {
  return "R" + std::to_string(i % 3);
}
std::string name_of(int i) {
  return "Towar " + std::to_string(i);
}

bool fill(Context& cx, int n) {
  store::Session& s = *cx.session;
  return bench::fill(s, cx.data_dir() / "CENNIK.DBF",
                     [&] {
                       for (int i = 1; i <= n; ++i)
                         if (!bench::add_row(s, {{"indeks", Value(i, 0)},
                                                 {"kod_prod", Value(bench::code_of(i))},
                                                 {"nazwa", Value(name_of(i))},
                                                 {"jedn_miary", Value("szt")},
                                                 {"vat", Value(23)}}))
                           return false;
                       return true;
                     }) &&
         bench::fill(s, cx.data_dir() / "MAG_01" / "MAGAZYN.DBF", [&] {
           for (int i = 1; i <= n; ++i)
             if (!bench::add_row(s, {{"indeks", Value(i, 0)},
                                     {"stan", Value(stan_of(i), 3)},
                                     {"stan_dp", Value(stan_of(i), 3)},
                                     {"stan_wz", Value(stan_of(i) * 2, 4)},
                                     {"cenaz", Value(2.0, 4)},
                                     {"lokal", Value(lokal_of(i))},
                                     {"lokal_rez", Value(rez_of(i))}}))
               return false;
           return true;
         });
}

struct Filters {
  std::string fragment;  // empty: every name
  std::string pl, pl_r;  // a location prefix; empty: any
};

const Filters kRuns[] = {{"", "", ""}, {"Towar 1", "A-", "R1"}};

// The same rows from SQLite: the selection into a table of the cursor's
// columns, in index order. Gives the rows made.
long sqlite_rows(sqlite3* db, const Filters& f) {
  exec(db, "DROP TABLE IF EXISTS rob");
  std::string where = "abs(mg.stan) > 0.001 AND cn.zestaw <> 'Z' AND cn.uzup NOT LIKE 'U%'";
  if (!f.fragment.empty()) where += " AND instr(upper(cn.nazwa), upper('" + f.fragment + "')) > 0";
  if (!f.pl.empty())
    where += " AND substr(mg.lokal, 1, " + std::to_string(f.pl.size()) + ") = '" + f.pl + "'";
  if (!f.pl_r.empty())
    where +=
        " AND substr(mg.lokal_rez, 1, " + std::to_string(f.pl_r.size()) + ") = '" + f.pl_r + "'";
  exec(db,
       "CREATE TABLE rob AS SELECT cn.indeks, cn.nazwa, cn.kod_prod, substr(mg.lokal, 1, 14) AS "
       "pkwiu, cn.jedn_miary, cn.vat, cn.zestaw, CASE WHEN mg.stan <> 0 THEN mg.stan_wz / mg.stan "
       "ELSE mg.cenaz END AS cenaz, mg.cenas, mg.cenab, mg.stan, mg.stan_wz, mg.stan_dp, mg.lokal, "
       "mg.lokal_rez, mg.remanent AS stan_sp, mg.stan AS stan_dr FROM cn LEFT JOIN mg ON "
       "mg.indeks = cn.indeks WHERE " +
           where + " ORDER BY cn.indeks");
  Stmt count(db, "SELECT count(*) FROM rob");
  return count.row() ? static_cast<long>(count.col(0)) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  bench::print_peer_line(kCacheKib);
  std::printf("durability: none needed on either side (the rows are a work table)\n");
  const fs::path dir = fs::temp_directory_path() / ("qel_bench_legacy_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  fs::create_directories(dir / "layouts" / "stock");
  datagen::FolderContext fc(dir / "folder");
  Context& cx = fc.cx;
  data::check_sys(cx, 2);
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  trade::register_trade(cx.registry());
  ui::set_windowless(true);
  cx.vars->set("has_user", Value("BENCH"));
  cx.vars->set("qel_reports_dir", Value((dir / "layouts").string()));
  if (!fill(cx, n) || !data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "the data folder does not open\n");
    return 1;
  }
  trade::init_mag(cx);
  sqlite3* db = bench::open_peer(dir / "bench.sqlite",
                                 "PRAGMA journal_mode=DELETE; "
                                 "PRAGMA synchronous=OFF; PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  exec(db,
       "CREATE TABLE cn(indeks INTEGER PRIMARY KEY, kod_prod TEXT, nazwa TEXT, jedn_miary TEXT,"
       " vat REAL, zestaw TEXT, uzup TEXT);"
       "CREATE INDEX cn2 ON cn(kod_prod);"
       "CREATE TABLE mg(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL, stan_wz REAL,"
       " cenaz REAL, cenas REAL, cenab REAL, lokal TEXT, lokal_rez TEXT, remanent REAL);");
  {
    Stmt cn(db, "INSERT INTO cn VALUES(?, ?, ?, 'szt', 23, '', '')");
    Stmt mg(db, "INSERT INTO mg VALUES(?, ?, ?, ?, 2, 0, 0, ?, ?, 0)");
    exec(db, "BEGIN");
    for (int i = 1; i <= n; ++i) {
      cn.bind(1, i).bind(2, bench::code_of(i)).bind(3, name_of(i)).run();
      mg.bind(1, i)
          .bind(2, stan_of(i))
          .bind(3, stan_of(i))
          .bind(4, stan_of(i) * 2)
          .bind(5, lokal_of(i))
          .bind(6, rez_of(i))
          .run();
    }
    exec(db, "COMMIT");
  }
  bool ok = true;
  std::printf("goods=%d\n", n);
  for (const Filters& f : kRuns) {
    stock::StockPrint print(cx, 1, 0);
    print.pn[0] = f.fragment;
    print.pl = f.pl + std::string(20 - f.pl.size(), '?');
    print.pl_r = f.pl_r + std::string(20 - f.pl_r.size(), '?');
    int ours_rows = 0;
    const double ours = seconds([&] { ours_rows = print.drukuj(); });
    long their_rows = 0;
    const double theirs = seconds([&] { their_rows = sqlite_rows(db, f); });
    ok = ok && ours_rows == their_rows && ours_rows > 0;
    std::printf("%-28s rows=%d/%ld ours=%.0f/s sqlite=%.0f/s ratio=%.2f (ours %.2f s)\n",
                f.fragment.empty() ? "every pattern open" : "name and locations", ours_rows,
                their_rows, n / ours, n / theirs, theirs / ours, ours);
  }
  sqlite3_close(db);
  std::printf("done=%s\n", ok ? "yes" : "NO");
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
