// The customer card's purchases page over one customer with 20,000 sales
// documents spread over three calendar years (two goods lines each), against
// SQLite doing the same work in the same run: each build lists the goods
// lines of the last 30 days of the current warehouse with their register
// number and goods data, and sums the monthly table of every warehouse.
// Both have the same cache budget and keep the list in memory; a build is
// one transaction. Prints builds per second on both sides and
// ratio=<ours/SQLite>.
//   bench_contractors_purchases [DOCUMENTS] [BUILDS]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench_kit.h"
#include "contractors/card/purchases.h"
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
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

constexpr int kCustomer = 42;
constexpr int kGoods = 1000;

using qel::bench::seconds;

// Document d of n: dated evenly over the three years up to today, every
// fifth in warehouse 2.
Date doc_date(Date today, int d, int n) {
  return today.plus_days(-static_cast<int>(static_cast<long>(d) * 1090 / n));
}

bool open_station(Context& cx) {
  if (!bench::open_station(cx)) return false;
  shell::lib::register_shell_lib(cx.registry());
  cx.vars->set("mag_akt", Value(1));
  return true;
}

bool add(store::Session& s, const char* alias, const trade::Fields& f) {
  return s.append_blank(alias) && s.replace(alias, f) && (s.unlock(alias), true);
}

struct Result {
  double builds = -1;
  size_t rows = 0;
  double total = 0;
};

Result ours(const fs::path& folder, int docs, int builds) {
  if (!bench::fresh_folder(folder)) return {};
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!open_station(cx)) return {};
  store::Session& s = *cx.session;
  const Date today = cx.clock().today();
  const double built = seconds([&] {
    for (int g = 1; g <= kGoods; ++g)
      if (!add(s, "CN",
               {{"indeks", Value(g)},
                {"kod_prod", Value("P" + std::to_string(g))},
                {"nazwa", Value("Towar " + std::to_string(g))},
                {"kod_nc", Value("M" + std::to_string(g))},
                {"uzup", Value(" A01")}}))
        std::exit(1);
    for (int d = 1; d <= docs; ++d) {
      const Date day = doc_date(today, d, docs);
      const DateTime t(day, 36000000 + d % 1000);
      const int mag = d % 5 == 0 ? 2 : 1;
      if (!add(s, "FAKT",
               {{"odbiorca", Value(kCustomer)},
                {"data", Value(day)},
                {"rok", Value(day.year() - 2000)},
                {"faktura", Value(d)},
                {"magazyn", Value(mag)},
                {"num_ewid", Value(d)},
                {"time_rej", Value(t)},
                {"wartosc", Value(123.0)},
                {"vat", Value(23.0)}}))
        std::exit(1);
      if (mag != 1) continue;
      add(s, "REJ",
          {{"num_ewid", Value(d)},
           {"data", Value(day)},
           {"time_rej", Value(t)},
           {"dokument", Value("FV " + std::to_string(d))}});
      for (int l = 0; l < 2; ++l)
        add(s, "OBR",
            {{"num_ewid", Value(d)},
             {"data", Value(day)},
             {"time_rej", Value(t)},
             {"indeks", Value(1 + (d * 2 + l) % kGoods)},
             {"ilosc", Value(1.0)},
             {"cenar", Value(50.0)}});
    }
    s.flush();
  });
  std::printf("built %d documents of one customer in %.2f s\n", docs, built);
  Result r;
  r.builds = seconds([&] {
    for (int i = 0; i < builds; ++i) {
      r.rows = contractors::document_lines(cx, contractors::Side::Sales, kCustomer,
                                           today.plus_days(-30), today)
                   .size();
      const auto t = contractors::monthly_totals(cx, kCustomer, contractors::Measure::Sales);
      r.total = t.totals[0] + t.totals[1] + t.totals[2];
    }
  });
  return r;
}

// --- SQLite doing the same work

struct PeerRow {
  int data = 0;
  std::string dokument, kod_market, kod_prod, nazwa, flaga, grupa;
  double indeks = 0, ilosc = 0, cenaz = 0, cenas = 0, cenar = 0;
};

std::string text_of(sqlite3_stmt* st, int i) {
  const unsigned char* p = sqlite3_column_text(st, i);
  return p ? reinterpret_cast<const char*>(p) : "";
}

Result sqlite_side(const fs::path& file, long cache_kib, int docs, int builds) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(cache_kib) + ";");
  bench::map_peer(db);
  exec(db,
       "CREATE TABLE cn(indeks INTEGER PRIMARY KEY, kod_prod TEXT, nazwa TEXT, kod_nc TEXT,"
       " uzup TEXT);"
       "CREATE TABLE fakt(odbiorca INTEGER, data INTEGER, rok INTEGER, faktura INTEGER,"
       " magazyn INTEGER, num_ewid INTEGER, time_rej INTEGER, wartosc REAL, vat REAL);"
       "CREATE INDEX fakt2 ON fakt(odbiorca, data, rok, faktura);"
       "CREATE TABLE rej(num_ewid INTEGER, data INTEGER, time_rej INTEGER, dokument TEXT);"
       "CREATE INDEX rej2 ON rej(num_ewid, data, time_rej);"
       "CREATE TABLE obr(num_ewid INTEGER, data INTEGER, time_rej INTEGER, indeks INTEGER,"
       " ilosc REAL, cenaz REAL, cenas REAL, cenar REAL);"
       "CREATE INDEX obr4 ON obr(num_ewid, data, time_rej);");
  const int today = 739000;
  exec(db, "BEGIN");
  {
    Stmt cn(db, "INSERT INTO cn VALUES(?,?,?,?,' A01')");
    for (int g = 1; g <= kGoods; ++g)
      cn.bind(1, g)
          .bind(2, "P" + std::to_string(g))
          .bind(3, "Towar " + std::to_string(g))
          .bind(4, "M" + std::to_string(g))
          .run();
    Stmt fakt(db, "INSERT INTO fakt VALUES(?,?,?,?,?,?,?,123,23)");
    Stmt rej(db, "INSERT INTO rej VALUES(?,?,?,?)");
    Stmt obr(db, "INSERT INTO obr VALUES(?,?,?,?,1,0,0,50)");
    for (int d = 1; d <= docs; ++d) {
      const int day = today - static_cast<int>(static_cast<long>(d) * 1090 / docs);
      const int mag = d % 5 == 0 ? 2 : 1;
      fakt.bind(1, kCustomer)
          .bind(2, day)
          .bind(3, 24)
          .bind(4, d)
          .bind(5, mag)
          .bind(6, d)
          .bind(7, d % 1000)
          .run();
      if (mag != 1) continue;
      rej.bind(1, d).bind(2, day).bind(3, d % 1000).bind(4, "FV " + std::to_string(d)).run();
      for (int l = 0; l < 2; ++l)
        obr.bind(1, d).bind(2, day).bind(3, d % 1000).bind(4, 1 + (d * 2 + l) % kGoods).run();
    }
  }
  exec(db, "COMMIT");
  // Ours keeps the list in memory (the page's work list): so does this side.
  Stmt list(db,
            "SELECT f.data, coalesce((SELECT dokument FROM rej r WHERE"
            " r.num_ewid = f.num_ewid AND r.data = f.data AND r.time_rej = f.time_rej), ''),"
            " o.indeks, substr(c.kod_nc, 1, 6), c.kod_prod, c.nazwa, o.ilosc, o.cenaz, o.cenas,"
            " o.cenar, substr(c.uzup, 2, 1), substr(c.uzup, 3, 2)"
            " FROM fakt f JOIN obr o ON o.num_ewid = f.num_ewid AND o.data = f.data AND"
            " o.time_rej = f.time_rej LEFT JOIN cn c ON c.indeks = o.indeks"
            " WHERE f.odbiorca = ? AND f.data BETWEEN ? AND ? AND f.magazyn = 1"
            " ORDER BY f.data DESC, f.rok DESC, f.faktura DESC, o.rowid");
  Stmt months(db,
              "SELECT sum(round(wartosc - vat, 2)) FROM fakt WHERE odbiorca = ? AND data >= ?"
              " GROUP BY data / 30");
  Result r;
  r.builds = seconds([&] {
    for (int i = 0; i < builds; ++i) {
      // One build, one transaction.
      exec(db, "BEGIN");
      std::vector<PeerRow> rows;
      list.bind(1, kCustomer).bind(2, today - 30).bind(3, today);
      while (list.row()) {
        PeerRow p;
        p.data = sqlite3_column_int(list.st, 0);
        p.dokument = text_of(list.st, 1);
        p.indeks = list.col(2);
        p.kod_market = text_of(list.st, 3);
        p.kod_prod = text_of(list.st, 4);
        p.nazwa = text_of(list.st, 5);
        p.ilosc = list.col(6);
        p.cenaz = list.col(7);
        p.cenas = list.col(8);
        p.cenar = list.col(9);
        p.flaga = text_of(list.st, 10);
        p.grupa = text_of(list.st, 11);
        rows.push_back(std::move(p));
      }
      list.reset();
      r.rows = rows.size();
      r.total = 0;
      months.bind(1, kCustomer).bind(2, today - 1095);
      while (months.row()) r.total += months.col(0);
      months.reset();
      exec(db, "COMMIT");
    }
  });
  sqlite3_close(db);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int docs = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int builds = argc > 2 ? std::atoi(argv[2]) : 50;
  const fs::path base = fs::temp_directory_path() / "qel_bench_purchases";
  fs::create_directories(base);
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  const Result a = ours(base / "folder", docs, builds);
  const Result b = sqlite_side(base / "peer.db", cache_kib, docs, builds);
  fs::remove_all(base);
  if (a.builds < 0 || b.builds < 0) {
    std::fprintf(stderr, "benchmark failed\n");
    return 1;
  }
  std::printf("ours:   %zu rows of 30 days, monthly total %.2f, %.1f builds/s\n", a.rows, a.total,
              builds / a.builds);
  std::printf("sqlite: %zu rows of 30 days, monthly total %.2f, %.1f builds/s\n", b.rows, b.total,
              builds / b.builds);
  std::printf("ratio=%.2f\n", (builds / a.builds) / (builds / b.builds));
  return 0;
}
