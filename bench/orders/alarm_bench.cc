// The stock alarm list (every criterion ticked) over CARDS stock cards with
// LINES turnover lines spread over them and the last 400 days, against
// SQLite doing the same work in the same run: per card a keyed read of its
// goods card and currency price and a ranged read of its turnover lines
// from today-360, the criteria, and the listed rows written to a result
// table with the same columns as ours. Both have the same cache budget and
// neither forces its writes.
// Prints the times and ratio=<SQLite/ours>.
//   bench_orders_alarm [CARDS] [LINES]   (default 100000 1000000)
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "orders/alarm_list.h"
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

constexpr int kDays = 400;

const char* kind_of(long k) {
  return k % 4 == 0 ? "PZ" : "FV";
}

bool build(Context& cx, int cards, long lines, Date today) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                for (int g = 1; g <= cards; ++g)
                  if (!add_row(s, {{"indeks", Value(g, 0)},
                                   {"nazwa", Value("Towar " + std::to_string(g))},
                                   {"kod_prod", Value(bench::code_of(g))},
                                   {"znacznik", Value(g % 50 == 0 ? 1 : 0)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "MAGAZYN.DBF",
              [&] {
                for (int g = 1; g <= cards; ++g)
                  if (!add_row(s, {{"indeks", Value(g, 0)},
                                   {"stan", Value(static_cast<double>(g % 7), 3)},
                                   {"stan_dp", Value(static_cast<double>(g % 5), 3)},
                                   {"stan_min", Value(2.0, 3)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "OBROTY.DBF", [&] {
           for (long k = 0; k < lines; ++k)
             if (!add_row(s, {{"indeks", Value(static_cast<double>(k % cards + 1), 0)},
                              {"data", Value(today.plus_days(-static_cast<int>(k % kDays)))},
                              {"rodzaj", Value(kind_of(k))},
                              {"ilosc", Value(1.0, 3)}}))
               return false;
           return true;
         });
}

sqlite3* sqlite_build(const fs::path& file, long cache_kib, int cards, long lines, Date today) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(cache_kib) + ";");
  bench::map_peer(db);
  exec(db,
       "CREATE TABLE goods(indeks INTEGER PRIMARY KEY, nazwa TEXT, kod_prod TEXT, znacznik INT,"
       " jedn_miary TEXT, kod_nc TEXT, uzup TEXT);"
       "CREATE TABLE card(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL, stan_min REAL,"
       " stan_opt REAL, stan_max REAL);"
       "CREATE TABLE dew(indeks INTEGER PRIMARY KEY, cenar REAL);"
       "CREATE TABLE obr(indeks INTEGER, data INTEGER, rodzaj TEXT, ilosc REAL);"
       "CREATE INDEX obr1 ON obr(indeks, data);"
       "CREATE TABLE lst(indeks INTEGER, kod_prod TEXT, nazwa TEXT, jedn_miary TEXT, stan_min REAL,"
       " stan_max REAL, stan REAL, stan_dp REAL, spr REAL, ils INT, ilz INT, gr_rab TEXT,"
       " gr_kon TEXT, kod_market TEXT, cena_dew REAL, status TEXT);"
       "BEGIN;");
  for (int g = 1; g <= cards; ++g) {
    exec(db, "INSERT INTO goods VALUES(" + std::to_string(g) + ", 'Towar " + std::to_string(g) +
                 "', '" + bench::code_of(g) + "', " + (g % 50 == 0 ? "1" : "0") + ", '', '', '')");
    exec(db, "INSERT INTO card VALUES(" + std::to_string(g) + ", " + std::to_string(g % 7) + ", " +
                 std::to_string(g % 5) + ", 2, 0, 0)");
  }
  sqlite3_stmt* ins;
  sqlite3_prepare_v2(db, "INSERT INTO obr VALUES(?, ?, ?, 1)", -1, &ins, nullptr);
  for (long k = 0; k < lines; ++k) {
    sqlite3_bind_int(ins, 1, static_cast<int>(k % cards + 1));
    sqlite3_bind_int(ins, 2, today.jdn() - static_cast<int>(k % kDays));
    sqlite3_bind_text(ins, 3, kind_of(k), -1, SQLITE_STATIC);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  exec(db, "COMMIT;");
  return db;
}

double theirs(sqlite3* db, Date today, int& listed) {
  sqlite3_stmt *cards, *goods, *dew, *obr, *out;
  sqlite3_prepare_v2(db,
                     "SELECT indeks, stan, stan_dp, stan_min, stan_max FROM card ORDER BY indeks",
                     -1, &cards, nullptr);
  sqlite3_prepare_v2(
      db, "SELECT nazwa, kod_prod, znacznik, jedn_miary, kod_nc, uzup FROM goods WHERE indeks = ?",
      -1, &goods, nullptr);
  sqlite3_prepare_v2(db, "SELECT cenar FROM dew WHERE indeks = ?", -1, &dew, nullptr);
  sqlite3_prepare_v2(db, "SELECT data, rodzaj, ilosc FROM obr WHERE indeks = ? AND data >= ?", -1,
                     &obr, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO lst VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &out, nullptr);
  listed = 0;
  const double took = seconds([&] {
    exec(db, "DELETE FROM lst; BEGIN;");
    while (sqlite3_step(cards) == SQLITE_ROW) {
      const int ind = sqlite3_column_int(cards, 0);
      const double stan = sqlite3_column_double(cards, 1), dp = sqlite3_column_double(cards, 2);
      sqlite3_bind_int(goods, 1, ind);
      const bool g = sqlite3_step(goods) == SQLITE_ROW;
      const bool marked = g && sqlite3_column_int(goods, 2) == 1;
      sqlite3_bind_int(dew, 1, ind);
      const double cena = sqlite3_step(dew) == SQLITE_ROW ? sqlite3_column_double(dew, 0) : 0;
      sqlite3_reset(dew);
      int purchases = 0, sales = 0;
      double sold = 0;
      sqlite3_bind_int(obr, 1, ind);
      sqlite3_bind_int(obr, 2, today.jdn() - 360);
      while (sqlite3_step(obr) == SQLITE_ROW) {
        const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(obr, 1));
        if (kind == "PZ") ++purchases;
        if (kind == "FV" && today.jdn() - sqlite3_column_int(obr, 0) < 60) {
          ++sales;
          sold += sqlite3_column_double(obr, 2);
        }
      }
      sqlite3_reset(obr);
      const double usable = std::min(stan, dp), weekly = sold / 60 * 7;
      if (usable < sqlite3_column_double(cards, 3) || usable < weekly ||
          (sales >= 5 && usable == 0) || purchases >= 5 || marked) {
        const auto text = [&](int i) {
          const unsigned char* p = g ? sqlite3_column_text(goods, i) : nullptr;
          return std::string(p ? reinterpret_cast<const char*>(p) : "");
        };
        const std::string kod = text(1), market = text(4).substr(0, 6), uzup = text(5);
        sqlite3_bind_int(out, 1, ind);
        sqlite3_bind_text(out, 2, kod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(out, 3, text(0).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(out, 4, text(3).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(out, 5, sqlite3_column_double(cards, 3));
        sqlite3_bind_double(out, 6, sqlite3_column_double(cards, 4));
        sqlite3_bind_double(out, 7, stan);
        sqlite3_bind_double(out, 8, dp);
        sqlite3_bind_double(out, 9, std::round(weekly * 100) / 100);
        sqlite3_bind_int(out, 10, sales);
        sqlite3_bind_int(out, 11, purchases);
        sqlite3_bind_text(out, 12, uzup.size() > 1 ? uzup.substr(1, 2).c_str() : "", -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(out, 13, kod.size() > 2 ? kod.substr(2, 3).c_str() : "", -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(out, 14, market.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(out, 15, cena);
        sqlite3_bind_text(out, 16, market.substr(0, 3).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(out);
        sqlite3_reset(out);
        ++listed;
      }
      sqlite3_reset(goods);
    }
    exec(db, "COMMIT;");
  });
  for (sqlite3_stmt* st : {cards, goods, dew, obr, out}) sqlite3_finalize(st);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int cards = argc > 1 ? std::atoi(argv[1]) : 100000;
  const long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
  const fs::path folder = fs::temp_directory_path() / "qel-bench-orders-alarm";
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  if (!bench::fresh_folder(folder)) return 1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const Date today = cx.clock().today();
  const double built = seconds([&] {
    if (!build(cx, cards, lines, today)) std::exit(1);
  });
  std::printf("built %d cards, %ld turnover lines in %.1f s\n", cards, lines, built);
  if (!bench::open_station(cx)) return 1;
  cx.vars->set("mag_akt", Value(1));
  orders::AlarmResult r;
  const double ours = seconds([&] { r = orders::build_alarm_list(cx, {}); });
  std::printf("ours alarm list: %d cards, %d listed, %.2f s\n", r.examined, r.listed, ours);
  sqlite3* db = sqlite_build(folder / "bench.sqlite", cache_kib, cards, lines, today);
  int listed = 0;
  const double t = theirs(db, today, listed);
  std::printf("sqlite alarm list: %d listed, %.2f s\n", listed, t);
  sqlite3_close(db);
  std::printf("ratio alarm=%.2f\n", t / std::max(ours, 1e-6));
  fs::remove_all(folder);
  return 0;
}
