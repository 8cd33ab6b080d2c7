// The warehouse stock list's refresh (pok_mag with its opening filters) over
// a warehouse of 100,000 stock cards, each with its goods record and price:
// every card visited, the bounds and masks tested, the net price worked out
// by the price rules, the kept rows written into MG_TMP with its nine tags
// and into tb_stan; against SQLite doing the same filtered join into an
// indexed table in the same run. Prints cards per second on both sides and
// ratio=<ours/SQLite> (higher is better for us).
//   bench_catalogue_detail [CARDS] [REFRESHES]
#include <sqlite3.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_kit.h"
#include "catalogue/detail/stock_list.h"
#include "catalogue/register_catalogue.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "shell/lib/register_lib.h"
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

using qel::bench::code_of;

// A card in every seventh has no stock, and every eleventh none available.
double stan_of(int g) {
  // Stock runs from 1 to 17 where there is any: card 16 holds 17, card 17 holds 1, card 14 holds
  // 0.
  return g % 7 == 0 ? 0 : 1 + g % 17;
}
// Available stock is either the whole stock or nothing. Card 11 has 12 in stock and 0 available;
// card 7 has 0 for both because the value comes from stan_of.
double dp_of(int g) {
  return g % 11 == 0 ? 0 : stan_of(g);
}
// Prices cycle from 10 to 109: card 99 costs 109 and card 100 costs 10 again.
double price_of(int g) {
  return 10 + g % 100;
}

using qel::bench::fill;

// Fills the goods file and then the stock cards, with the same indeks 1 to cards in both, so each
// card finds exactly one goods record. The first row that fails stops its loop, and a failed goods
// file keeps the cards from being written. The values must stay in step with the inserts in
// sqlite(), or the two sides no longer do the same work.
bool build(Context& cx, int cards) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  // Passes on only the session and the fields, no file, so it belongs inside the callbacks given
  // to fill.
  auto add = [&](const trade::Fields& f) { return bench::add_row(s, f); };
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                for (int g = 1; g <= cards; ++g)
                  if (!add({{"indeks", Value(g, 0)},
                            {"kod_prod", Value(code_of(g))},
                            {"nazwa", Value("Towar " + std::to_string(g))},
                            {"jedn_miary", Value("szt.")},
                            {"vat", Value(23)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "MAGAZYN.DBF", [&] {
           for (int g = 1; g <= cards; ++g)
             if (!add({{"indeks", Value(g, 0)},
                       {"stan", Value(stan_of(g))},
                       {"stan_dp", Value(dp_of(g))},
                       {"stan_wz", Value(stan_of(g) * 7)},
                       {"cenas", Value(price_of(g))},
                       {"cenaz", Value(7)},
                       {"cenad", Value(7)},
                       {"lokal", Value("R" + std::to_string(g % 40))}}))
               return false;
           return true;
         });
}

// Counts the cards the opening filters keep, which are those whose number divides by neither 7 nor
// 11. For 100,000 cards that is 100,000 - 14,285 - 9,090 + 1,298 = 77,923. Both sides are checked
// against this count, so a change to the filters or to the stock formulas has to be reflected
// here.
int expected_rows(int cards) {
  int n = 0;
  for (int g = 1; g <= cards; ++g) n += stan_of(g) > 0 && dp_of(g) > 0;
  return n;
}

// Returns the seconds spent on all refreshes together, or -1 on failure, which main tests for.
// Building the data and opening the station stay outside that time.
double ours(const fs::path& folder, int cards, int refreshes) {
  if (!bench::fresh_folder(folder)) return -1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    if (!build(cx, cards)) std::exit(1);
  });
  std::printf("built %d goods with stock cards in %.2f s\n", cards, built);
  if (!bench::open_catalogue_station(cx, catalogue::register_catalogue)) return -1;
  catalogue::StockTotals t;
  bool ok = true;
  const double took = seconds([&] {
    // After a failed refresh the && skips the remaining calls, so the failure is still known when
    // the loop ends.
    for (int i = 0; i < refreshes; ++i)
      ok = ok && catalogue::build_stock_list(cx, catalogue::StockFilters::opening(""), t);
  });
  // t.rows is compared with the count for one refresh, however many were run, so build_stock_list
  // has to set the total afresh and not add to it.
  if (!ok || t.rows != expected_rows(cards) || cx.errors().count() > 0) {
    std::fprintf(stderr, "ours: %d rows, expected %d\n", t.rows, expected_rows(cards));
    return -1;
  }
  return took;
}

// --- SQLite doing the same filtered join

double sqlite(const fs::path& file, int cards, int refreshes) {
  // A negative cache_size is in KiB, so SQLite gets the cache size that main prints. With
  // synchronous=OFF it does not wait for the disk at commit.
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(bench::cache_kib()) + ";");
  bench::map_peer(db);
  // An INTEGER PRIMARY KEY is the rowid itself, so the join on indeks needs no separate index on
  // either table.
  exec(db,
       "CREATE TABLE goods(indeks INTEGER PRIMARY KEY, nazwa TEXT, kod_prod TEXT, jedn_miary TEXT,"
       " kod_dostaw TEXT, vat INTEGER, producent TEXT, kat_tow TEXT, status_1 TEXT, kod_nc TEXT,"
       " zamiennik TEXT, uzup TEXT, info_1 TEXT, info_2 TEXT);"
       "CREATE TABLE card(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL, stan_wz REAL,"
       " cenas REAL, cenaz REAL, cenad REAL, lokal TEXT, typ_zam TEXT);");
  // One transaction around all inserts; otherwise SQLite would commit each row on its own.
  exec(db, "BEGIN");
  {
    Stmt g(db, "INSERT INTO goods VALUES(?, ?, ?, 'szt.', '', 23, '', '', '', '', '', '', '', '')");
    Stmt c(db, "INSERT INTO card VALUES(?, ?, ?, ?, ?, 7, 7, ?, '')");
    for (int i = 1; i <= cards; ++i) {
      g.bind(1, i).bind(2, "Towar " + std::to_string(i)).bind(3, code_of(i)).run();
      // stan_wz is seven times the stock, so the division in fill_sql gives 7 for each kept card:
      // card 1 has stock 2 and stan_wz 14.
      c.bind(1, i)
          .bind(2, stan_of(i))
          .bind(3, dp_of(i))
          .bind(4, stan_of(i) * 7)
          .bind(5, price_of(i))
          .bind(6, "R" + std::to_string(i % 40))
          .run();
    }
  }
  exec(db, "COMMIT");
  // The list table with the tags MG_TMP has, rebuilt by each refresh.
  const char* make =
      "DROP TABLE IF EXISTS mg_tmp;"
      "CREATE TABLE mg_tmp(indeks INTEGER, nazwa TEXT, kod_prod TEXT, jedn_miary TEXT,"
      " kod_dostaw TEXT, vat INTEGER, cenas REAL, cenar REAL, cenaz REAL, cenad REAL, stan REAL,"
      " stan_dp REAL, lokal TEXT, zamiennik TEXT, uzup TEXT, typ_zam TEXT, kod_market TEXT,"
      " info_1 TEXT, info_2 TEXT);"
      "CREATE INDEX t1 ON mg_tmp(indeks); CREATE INDEX t2 ON mg_tmp(upper(nazwa));"
      "CREATE INDEX t3 ON mg_tmp(upper(kod_prod)); CREATE INDEX t4 ON mg_tmp(upper(kod_dostaw));"
      "CREATE INDEX t5 ON mg_tmp(upper(zamiennik));"
      "CREATE INDEX t6 ON mg_tmp(upper(lokal) || upper(kod_prod)); CREATE INDEX t7 ON "
      "mg_tmp(typ_zam);"
      "CREATE INDEX t8 ON mg_tmp(upper(info_1)); CREATE INDEX t9 ON mg_tmp(upper(info_2));";
  // The opening filters: stock and available stock between their bounds,
  // every location, producer, class and status; the price of the card.
  const char* fill_sql =
      "INSERT INTO mg_tmp SELECT g.indeks, g.nazwa, g.kod_prod, g.jedn_miary, g.kod_dostaw, g.vat,"
      " c.cenas, c.cenas, CASE WHEN c.stan > 0 THEN round(c.stan_wz / c.stan, 2) ELSE 0 END,"
      " c.cenad, c.stan, c.stan_dp, substr(c.lokal, 1, 10), g.zamiennik, g.uzup, c.typ_zam,"
      " substr(g.kod_nc, 1, 6), g.info_1, g.info_2 FROM card c JOIN goods g ON g.indeks = c.indeks"
      " WHERE c.indeks > 0 AND c.stan > 0 AND c.stan < 9999999.99 AND c.stan_dp > 0"
      " AND c.stan_dp < 9999999.99";
  int rows = 0;
  const double took = seconds([&] {
    for (int i = 0; i < refreshes; ++i) {
      exec(db, "BEGIN");
      // The table and its nine indexes are made before the rows go in, so each insert also updates
      // the indexes, and that cost is part of the measured time.
      exec(db, make);
      exec(db, fill_sql);
      exec(db, "COMMIT");
      // tb_stan: the kept rows read in producer-code order.
      Stmt list(db, "SELECT indeks, kod_prod, nazwa FROM mg_tmp ORDER BY upper(kod_prod)");
      // Reset in each round, so the check below sees the last refresh alone and not a sum.
      rows = 0;
      while (list.row()) ++rows;
    }
  });
  sqlite3_close(db);
  if (rows != expected_rows(cards)) {
    std::fprintf(stderr, "sqlite: %d rows, expected %d\n", rows, expected_rows(cards));
    return -1;
  }
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int cards = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int refreshes = argc > 2 ? std::atoi(argv[2]) : 3;
  bench::print_peer_line(bench::cache_kib());
  // The process id keeps runs started side by side out of each other's files.
  const fs::path base =
      fs::temp_directory_path() / ("qel-bench-catalogue-detail-" + std::to_string(getpid()));
  fs::create_directories(base);
  const double a = ours(base / "data", cards, refreshes);
  const double b = sqlite(base / "stock.db", cards, refreshes);
  // Runs before the results are tested, so the folder also goes when a side has returned -1.
  fs::remove_all(base);
  if (a < 0 || b < 0) {
    std::fprintf(stderr, "the run failed\n");
    return 1;
  }
  // Cards over all refreshes, as a and b are total times. The cast comes before the
  // multiplication, which could overflow an int. With 100,000 cards, 3 refreshes, a = 1.5 and b =
  // 3, our side prints 0.50 s and 200,000 cards/s, and the ratio is 2.00.
  const double visited = double(cards) * refreshes;
  std::printf(
      "refresh: %d rows kept of %d cards; ours %.2f s (%.0f cards/s), sqlite %.2f s"
      " (%.0f cards/s), ratio=%.2f\n",
      expected_rows(cards), cards, a / refreshes, visited / a, b / refreshes, visited / b, b / a);
  return 0;
}
