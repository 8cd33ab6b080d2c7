// Two hot paths of production: the production orders window's refresh at
// every keystroke of its search (the order found, its 50 operations each
// with what its 30 components' issued lines allow, the workers and the
// material list of the first operation), and the kit list opened over
// 100,000 kit rows (one row per kit with one keyed goods lookup, then the
// components of the first kit with their stock). SQLite does the same
// lookups in the same run with the same cache budget, neither forcing
// writes. Prints each side's time and ratio=<SQLite/ours> (higher is better
// for us).
//   bench_production [KIT_ROWS] [KEYSTROKES]
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "data/open/siblings.h"
#include "folder_context.h"
#include "kits/list/kit_list.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "production/jux_container.h"
#include "production/orders/production_orders.h"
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

constexpr int kOperations = 50, kComponents = 30, kKitSize = 10;

const long kCacheKib = bench::cache_kib();

// Goods 1..kits are the kits, then their components; the product of the
// order is kit 1 remade with kComponents components.
bool build(Context& cx, int kit_rows) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  const int kits = kit_rows / kKitSize;
  const int goods = kits + 1000;
  auto add = [&](const trade::Fields& f) { return bench::add_row(s, f); };
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                for (int g = 1; g <= goods; ++g)
                  if (!add({{"indeks", Value(g, 0)},
                            {"kod_prod", Value(bench::code_of(g))},
                            {"nazwa", Value("Towar " + std::to_string(g))},
                            {"zestaw", Value(g <= kits ? "Z" : "")},
                            {"typ_zest", Value(g <= kits ? "P" : "")}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "ZESTAWY.DBF",
              [&] {
                for (int k = 1; k <= kits; ++k)
                  for (int c = 0; c < (k == 1 ? kComponents : kKitSize); ++c)
                    if (!add({{"indeks", Value(k, 0)},
                              {"indeks_bis", Value(kits + 1 + (k * 7 + c * 13) % 1000, 0)},
                              {"ilosc", Value(1 + c % 3, 5)}}))
                      return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "MAGAZYN.DBF", [&] {
           for (int g = kits + 1; g <= goods; ++g)
             if (!add({{"indeks", Value(g, 0)}, {"stan", Value(50)}, {"stan_dp", Value(40)}}))
               return false;
           return true;
         });
}

bool build_jux(Context& cx, int kits) {
  store::Session& s = *cx.session;
  const fs::path jux = cx.data_dir() / "jux";
  auto add = [&](const trade::Fields& f) { return bench::add_row(s, f); };
  return fill(s, jux / "ZLECENIA.DBF",
              [&] {
                for (int z = 1; z <= 200; ++z)
                  if (!add({{"zlecenie", Value(z, 0)}, {"status", Value("N")}})) return false;
                return true;
              }) &&
         fill(s, jux / "ZLEC_OP.DBF",
              [&] {
                for (int lp = 1; lp <= kOperations; ++lp)
                  if (!add({{"zlecenie", Value(12, 0)},
                            {"lp", Value(lp, 0)},
                            {"indeks", Value(1)},
                            {"ilosc", Value(5)}}))
                    return false;
                return true;
              }) &&
         fill(s, jux / "REZERW.DBF", [&] {
           for (int lp = 1; lp <= kOperations; ++lp)
             for (int c = 0; c < kComponents; ++c)
               if (!add({{"pozycja", Value(lp, 0)},
                         {"zlecenie", Value(12, 0)},
                         {"indeks", Value(kits + 1 + (7 + c * 13) % 1000, 0)},
                         {"magazyn", Value(1)},
                         {"ilosc", Value(10)},
                         {"gotowe", Value(8)}}))
                 return false;
           return true;
         });
}

struct Times {
  double keystroke = -1, kit_list = -1;
};

Times ours(const fs::path& folder, int kit_rows, int keys) {
  Times t;
  if (!bench::fresh_folder(folder)) return t;
  production::testing::make_jux_container(folder / "jux");
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!build(cx, kit_rows) || !build_jux(cx, kit_rows / kKitSize)) return t;
  if (!bench::open_station(cx) || !data::open_jux(cx, "jux")) return t;
  int kits = 0;
  t.kit_list = seconds([&] {
    kits = kits::build_kit_rows(cx);
    kits::build_component_rows(cx, 1);
  });
  if (kits != kit_rows / kKitSize) return Times{};
  production::ProductionOrders m(cx);
  if (!m.open(1)) return Times{};
  const double took = seconds([&] {
    for (int i = 0; i < keys; ++i) m.szukaj(i % 2 ? "12" : "1");
  });
  if (m.order().zlecenie != (keys % 2 ? 1 : 12) && keys > 0) return Times{};
  if (cx.session->reccount(production::kOperations) != kOperations && keys % 2 == 0) return Times{};
  t.keystroke = took / keys;
  return t;
}

Times sqlite(const fs::path& file, int kit_rows, int keys) {
  Times t;
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  const int kits = kit_rows / kKitSize;
  exec(db,
       "CREATE TABLE goods(indeks INTEGER PRIMARY KEY, kod_prod TEXT, nazwa TEXT, uzup TEXT);"
       "CREATE TABLE kit(indeks INTEGER, indeks_bis INTEGER, ilosc REAL);"
       "CREATE INDEX kit1 ON kit(indeks, indeks_bis);"
       "CREATE TABLE card(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL);"
       "CREATE TABLE zlo(zlecenie INTEGER, lp INTEGER, indeks INTEGER, ilosc REAL, gotowe REAL);"
       "CREATE INDEX zlo1 ON zlo(zlecenie, lp);"
       "CREATE TABLE zlc(zlecenie INTEGER PRIMARY KEY, status TEXT);"
       "CREATE TABLE rez(pozycja INTEGER, zlecenie INTEGER, indeks INTEGER, magazyn INTEGER,"
       " ilosc REAL, rezerwacja REAL, gotowe REAL, realizacja REAL, wydano REAL);"
       "CREATE INDEX rez1 ON rez(pozycja, zlecenie, indeks, magazyn);");
  exec(db, "BEGIN");
  {
    Stmt g(db, "INSERT INTO goods VALUES(?, ?, ?, '')");
    for (int i = 1; i <= kits + 1000; ++i)
      g.bind(1, i).bind(2, bench::code_of(i)).bind(3, "Towar " + std::to_string(i)).run();
    Stmt k(db, "INSERT INTO kit VALUES(?, ?, ?)");
    for (int i = 1; i <= kits; ++i)
      for (int c = 0; c < (i == 1 ? kComponents : kKitSize); ++c)
        k.bind(1, i).bind(2, kits + 1 + (i * 7 + c * 13) % 1000).bind(3, 1 + c % 3).run();
    Stmt c(db, "INSERT INTO card VALUES(?, 50, 40)");
    for (int i = kits + 1; i <= kits + 1000; ++i) c.bind(1, i).run();
    Stmt z(db, "INSERT INTO zlc VALUES(?, 'N')");
    for (int i = 1; i <= 200; ++i) z.bind(1, i).run();
    Stmt o(db, "INSERT INTO zlo VALUES(12, ?, 1, 5, 0)");
    for (int lp = 1; lp <= kOperations; ++lp) o.bind(1, lp).run();
    Stmt r(db, "INSERT INTO rez VALUES(?, 12, ?, 1, 10, 0, 8, 0, 0)");
    for (int lp = 1; lp <= kOperations; ++lp)
      for (int cc = 0; cc < kComponents; ++cc)
        r.bind(1, lp).bind(2, kits + 1 + (7 + cc * 13) % 1000).run();
  }
  exec(db, "COMMIT");
  int listed = 0;
  t.kit_list = seconds([&] {
    Stmt kl(db,
            "SELECT k.indeks, count(*), g.kod_prod, g.nazwa FROM kit k LEFT JOIN goods g"
            " ON g.indeks = k.indeks GROUP BY k.indeks ORDER BY k.indeks");
    while (kl.row()) ++listed;
    Stmt comp(db,
              "SELECT k.indeks_bis, g.nazwa, c.stan, c.stan_dp FROM kit k LEFT JOIN goods g"
              " ON g.indeks = k.indeks_bis LEFT JOIN card c ON c.indeks = k.indeks_bis"
              " WHERE k.indeks = 1 ORDER BY k.indeks_bis");
    while (comp.row()) {
    }
  });
  if (listed != kits) t.kit_list = -1;
  // Per keystroke: the order, then per operation what its components'
  // lines allow, then the first operation's lines and bill of materials.
  Stmt order(db, "SELECT zlecenie, status FROM zlc WHERE zlecenie = ?");
  Stmt ops(db, "SELECT lp, indeks, ilosc, gotowe FROM zlo WHERE zlecenie = ? ORDER BY lp DESC");
  Stmt bom(db, "SELECT indeks_bis, ilosc FROM kit WHERE indeks = ? ORDER BY indeks_bis");
  Stmt ready(db,
             "SELECT sum(gotowe + realizacja - wydano) FROM rez WHERE pozycja = ? AND"
             " zlecenie = ? AND indeks = ?");
  Stmt lines(db, "SELECT * FROM rez WHERE pozycja = ? AND zlecenie = ? ORDER BY indeks, magazyn");
  const double took = seconds([&] {
    for (int i = 0; i < keys; ++i) {
      const int z = i % 2 ? 1 : 12;
      order.reset();
      order.bind(1, z);
      while (order.row()) {
      }
      ops.reset();
      ops.bind(1, z);
      int first = 0;
      while (ops.row()) {
        const int lp = sqlite3_column_int(ops.st, 0);
        if (!first) first = lp;
        bom.reset();
        bom.bind(1, sqlite3_column_int(ops.st, 1));
        double allow = 999999;
        while (bom.row()) {
          ready.reset();
          ready.bind(1, lp).bind(2, z).bind(3, sqlite3_column_int(bom.st, 0));
          while (ready.row())
            allow = std::min(allow,
                             sqlite3_column_double(ready.st, 0) / sqlite3_column_double(bom.st, 1));
        }
      }
      lines.reset();
      lines.bind(1, first).bind(2, z);
      while (lines.row()) {
      }
      bom.reset();
      bom.bind(1, 1);
      while (bom.row()) {
      }
    }
  });
  t.keystroke = took / keys;
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int kit_rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int keys = argc > 2 ? std::atoi(argv[2]) : 20;
  bench::print_peer_line(kCacheKib);
  const fs::path base =
      fs::temp_directory_path() / ("qel-bench-production-" + std::to_string(getpid()));
  fs::create_directories(base);
  const Times a = ours(base / "data", kit_rows, keys);
  const Times b = sqlite(base / "production.db", kit_rows, keys);
  fs::remove_all(base);
  if (a.keystroke < 0 || a.kit_list < 0 || b.keystroke < 0 || b.kit_list < 0) {
    std::fprintf(stderr, "the run failed\n");
    return 1;
  }
  std::printf(
      "keystroke: %d operations x %d components; ours %.2f ms, sqlite %.2f ms, ratio=%.2f\n",
      kOperations, kComponents, a.keystroke * 1000, b.keystroke * 1000, b.keystroke / a.keystroke);
  std::printf("kit list: %d kit rows; ours %.3f s, sqlite %.3f s, ratio=%.2f\n", kit_rows,
              a.kit_list, b.kit_list, b.kit_list / a.kit_list);
  return 0;
}
