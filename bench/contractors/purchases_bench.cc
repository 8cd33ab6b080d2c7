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

#include <unistd.h>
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
#include "wide_peer.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

// Both sides file every header under this one number and query by it, so the timed work never
// depends on finding the customer among others.
constexpr int kCustomer = 42;
// Goods run from 1 to this number. The fills wrap their goods numbers into the same range, so each
// turnover line has its goods row.
constexpr int kGoods = 1000;

using qel::bench::seconds;

// Document d of n: dated evenly over the three years up to today, every
// fifth in warehouse 2.
Date doc_date(Date today, int d, int n) {
  // The product is widened to long before the division. With n = 20000, document 1 falls on today,
  // document 568 is 30 days back and document 20000 is 1090 days back. A higher d is thus an older
  // document.
  return today.plus_days(-static_cast<int>(static_cast<long>(d) * 1090 / n));
}

// Adds the shell library to the shared opening and sets mag_akt to 1, the warehouse opened there
// and the one the peer's list query filters on.
bool open_station(Context& cx) {
  if (!bench::open_station(cx)) return false;
  shell::lib::register_shell_lib(cx.registry());
  cx.vars->set("mag_akt", Value(1));
  return true;
}

// Appends through an area the station already has open, then unlocks it. The comma expression
// makes the result true whatever unlock gives; a failed append or replace returns false before the
// unlock is reached.
bool add(store::Session& s, const char* alias, const trade::Fields& f) {
  return s.append_blank(alias) && s.replace(alias, f) && (s.unlock(alias), true);
}

struct Result {
  // Seconds for all builds together, not a rate. It stays -1 when a side returns before its
  // timing, which main takes as failure. The other two fields hold what the last build gave.
  double builds = -1;
  size_t rows = 0;
  double total = 0;
};

// Our tables' fields, for a peer as wide as ours (wide_peer.h).
struct Layouts {
  // Filled by ours() from its open tables and read by sqlite_side() to create its own, so ours()
  // has to run first.
  store::Structure cn, fakt, rej, obr;
};

Result ours(const fs::path& folder, int docs, int builds, Layouts& l) {
  if (!bench::fresh_folder(folder)) return {};
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!open_station(cx)) return {};
  store::Session& s = *cx.session;
  const auto layout = [&](const char* alias) {
    store::WorkArea* wa = s.area(alias);
    // An alias with no open area gives an empty structure instead of a null dereference.
    return wa ? wa->table->fields() : store::Structure{};
  };
  l = {layout("CN"), layout("FAKT"), layout("REJ"), layout("OBR")};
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
      // The same t goes into the header, its register row and its goods lines. Together with
      // num_ewid and data it forms the key that the peer's joins use, so the three must agree.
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
      // Documents of warehouse 2 get a header only. They count in the monthly sums but have no
      // lines to list.
      if (mag != 1) continue;
      add(s, "REJ",
          {{"num_ewid", Value(d)},
           {"data", Value(day)},
           {"time_rej", Value(t)},
           {"dokument", Value("FV " + std::to_string(d))}});
      // Two neighbouring goods per document, wrapped into 1..kGoods: document 1 gets goods 3 and
      // 4, document 500 gets goods 1 and 2.
      for (int l = 0; l < 2; ++l)
        add(s, "OBR",
            {{"num_ewid", Value(d)},
             {"data", Value(day)},
             {"time_rej", Value(t)},
             {"indeks", Value(1 + (d * 2 + l) % kGoods)},
             {"ilosc", Value(1.0)},
             {"cenar", Value(50.0)}});
    }
    // Flushed inside the build's stopwatch, so this cost is in the printed build time and not in
    // the timed builds below.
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
      // The three totals are added into one figure to set beside the peer's single sum.
      r.total = t.totals[0] + t.totals[1] + t.totals[2];
    }
  });
  return r;
}

// --- SQLite doing the same work

struct PeerRow {
  // One listed line with its texts owned, because SQLite's column pointers do not outlive the next
  // step of the statement.
  int data = 0;
  std::string dokument, kod_market, kod_prod, nazwa, flaga, grupa;
  double indeks = 0, ilosc = 0, cenaz = 0, cenas = 0, cenar = 0;
};

std::string text_of(sqlite3_stmt* st, int i) {
  const unsigned char* p = sqlite3_column_text(st, i);
  // A NULL column becomes an empty text; the goods columns are NULL when the LEFT JOIN finds no
  // goods row.
  return p ? reinterpret_cast<const char*>(p) : "";
}

Result sqlite_side(const fs::path& file, const Layouts& l, int docs, int builds) {
  sqlite3* db = bench::open_peer(file, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;");
  // Every field of ours a column, each row as wide as our record.
  exec(db, bench::wide_create("cn", l.cn, "indeks") + bench::wide_create("fakt", l.fakt) +
               "CREATE INDEX fakt2 ON fakt(odbiorca, data, rok, faktura);" +
               bench::wide_create("rej", l.rej) +
               "CREATE INDEX rej2 ON rej(num_ewid, data, time_rej);" +
               bench::wide_create("obr", l.obr) +
               "CREATE INDEX obr4 ON obr(num_ewid, data, time_rej);");
  // Dates are plain day counts on this side. Only distances from this number matter, so it need
  // not match our clock's day.
  const int today = 739000;
  exec(db, "BEGIN");
  {
    // The inserters live in their own block, so they are destroyed before the COMMIT. One
    // transaction around the whole fill spares a commit for each row.
    bench::WideInsert cn(db, "cn", l.cn), fakt(db, "fakt", l.fakt), rej(db, "rej", l.rej),
        obr(db, "obr", l.obr);
    for (int g = 1; g <= kGoods; ++g)
      cn.set("indeks", g)
          .set("kod_prod", "P" + std::to_string(g))
          .set("nazwa", "Towar " + std::to_string(g))
          .set("kod_nc", "M" + std::to_string(g))
          .set("uzup", std::string(" A01"))
          .run();
    for (int d = 1; d <= docs; ++d) {
      // The same spread as doc_date, so both sides have equally many documents inside the 30 days.
      const int day = today - static_cast<int>(static_cast<long>(d) * 1090 / docs);
      const int mag = d % 5 == 0 ? 2 : 1;
      fakt.set("odbiorca", kCustomer)
          .set("data", day)
          .set("rok", 24)
          .set("faktura", d)
          .set("magazyn", mag)
          .set("num_ewid", d)
          .set("time_rej", d % 1000)
          .set("wartosc", 123.0)
          .set("vat", 23.0)
          .run();
      if (mag != 1) continue;
      rej.set("num_ewid", d)
          .set("data", day)
          .set("time_rej", d % 1000)
          .set("dokument", "FV " + std::to_string(d))
          .run();
      for (int k = 0; k < 2; ++k)
        obr.set("num_ewid", d)
            .set("data", day)
            .set("time_rej", d % 1000)
            .set("indeks", 1 + (d * 2 + k) % kGoods)
            .set("ilosc", 1.0)
            .set("cenar", 50.0)
            .run();
    }
  }
  exec(db, "COMMIT");
  std::printf(
      "row bytes: ours goods %zu, sales header %zu, register %zu, turnover %zu; sqlite %.0f,"
      " %.0f, %.0f, %.0f%s\n",
      bench::record_bytes(l.cn), bench::record_bytes(l.fakt), bench::record_bytes(l.rej),
      bench::record_bytes(l.obr), bench::peer_row_bytes(db, "cn"),
      bench::peer_row_bytes(db, "fakt"), bench::peer_row_bytes(db, "rej"),
      bench::peer_row_bytes(db, "obr"), bench::peer_trims() ? " (texts trimmed)" : "");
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
  // Gives one sum per 30-day bucket, not per calendar month. There is no warehouse condition, so
  // headers of both warehouses count.
  Stmt months(db,
              "SELECT sum(round(wartosc - vat, 2)) FROM fakt WHERE odbiorca = ? AND data >= ?"
              " GROUP BY data / 30");
  Result r;
  r.builds = seconds([&] {
    for (int i = 0; i < builds; ++i) {
      // One build, one transaction.
      exec(db, "BEGIN");
      // A fresh list for each build, so its allocation and release are part of the measured time.
      std::vector<PeerRow> rows;
      // Both ends of the range count. With 20000 documents, 568 fall inside; 113 of them are in
      // warehouse 2, and the other 455 give 910 rows.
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
      // A statement that has been stepped refuses new binds until it is reset, so the next build
      // depends on this.
      list.reset();
      r.rows = rows.size();
      // Cleared in each build, or the sums of successive builds would pile up.
      r.total = 0;
      // 1095 days back reaches past the oldest document at 1090, so every header is summed. Each
      // adds 123 - 23 = 100, which makes 2000000.00 for 20000 documents.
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
  const fs::path base =
      fs::temp_directory_path() / ("qel_bench_purchases_" + std::to_string(getpid()));
  fs::create_directories(base);
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  Layouts l;
  const Result a = ours(base / "folder", docs, builds, l);
  const Result b = sqlite_side(base / "peer.db", l, docs, builds);
  // Removed before the results are checked, so the work folder goes away after a failed run too.
  fs::remove_all(base);
  if (a.builds < 0 || b.builds < 0) {
    std::fprintf(stderr, "benchmark failed\n");
    return 1;
  }
  std::printf("ours:   %zu rows of 30 days, monthly total %.2f, %.1f builds/s\n", a.rows, a.total,
              builds / a.builds);
  std::printf("sqlite: %zu rows of 30 days, monthly total %.2f, %.1f builds/s\n", b.rows, b.total,
              builds / b.builds);
  // Above 1 means ours is faster: 50 builds in 2 s against 4 s is 25 / 12.5 = 2.00.
  std::printf("ratio=%.2f\n", (builds / a.builds) / (builds / b.builds));
  return 0;
}
