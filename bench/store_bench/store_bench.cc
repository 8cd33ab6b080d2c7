// The store's hot paths against SQLite doing the same work in the same run:
// appends of goods-like records, seeks, an ordered walk, a rebuild of the
// tags and a scan through the interpreter's SET FILTER, as the system runs
// them, and a station's work on a shared table: appends, changes and a
// list paged under holds of reads. Both engines get the same cache budget
// and neither forces its writes to disk; the first lines say so. The appends end with their index
// pages handed to the system, as SQLite's COMMIT hands over its pages.
// Then one line per workload: records per second on both sides and
// ratio=<ours/SQLite> (higher is better for us).
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "platform/core/context.h"
#include "platform/interp/interpreter.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "sqlite_peer.h"

namespace {

using Clock = std::chrono::steady_clock;

using qel::bench::seconds;

struct Goods {
  int indeks;
  std::string kod_prod, nazwa, info_1, zamiennik, kod_dostaw, info_2, zestaw;
  double cenaz, cenar, cenas, cenab;
};

Goods make_goods(int i, std::mt19937& rng) {
  auto code = [&](int len) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int k = 0; k < len; ++k) s += kChars[rng() % 36];
    return s;
  };
  Goods g;
  g.indeks = i;
  g.kod_prod = code(12);
  g.nazwa = "Towar ";
  g.nazwa += code(20);
  g.info_1 = code(10);
  g.zamiennik = code(8);
  g.kod_dostaw = code(10);
  g.info_2 = code(10);
  g.zestaw = std::string(1, i % 50 == 0 ? 'Z' : ' ');
  g.cenaz = (rng() % 100000) / 100.0;
  g.cenar = g.cenaz * 1.2;
  g.cenas = g.cenaz * 1.3;
  g.cenab = g.cenas * 1.23;
  return g;
}

// One goods row into the peer's prepared twelve-column INSERT.
void insert_goods(sqlite3_stmt* ins, const Goods& g) {
  sqlite3_bind_int(ins, 1, g.indeks);
  const std::string* txt[] = {&g.kod_prod,   &g.nazwa,  &g.info_1, &g.zamiennik,
                              &g.kod_dostaw, &g.info_2, &g.zestaw};
  for (int k = 0; k < 7; ++k) sqlite3_bind_text(ins, k + 2, txt[k]->c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_double(ins, 9, g.cenaz);
  sqlite3_bind_double(ins, 10, g.cenar);
  sqlite3_bind_double(ins, 11, g.cenas);
  sqlite3_bind_double(ins, 12, g.cenab);
  sqlite3_step(ins);
  sqlite3_reset(ins);
}

void report(const char* name, long n, double ours, double theirs) {
  std::printf("%-22s records=%ld ours=%.0f/s sqlite=%.0f/s ratio=%.2f\n", name, n, n / ours,
              n / theirs, theirs / ours);
}

// What the caches of one open table may hold at most: the index's stored
// pages and decoded nodes (up to 2 kB each), and the records.
sqlite3* open_sqlite(const std::filesystem::path& p, long cache_kib) {
  sqlite3* db = nullptr;
  sqlite3_open(p.c_str(), &db);
  const std::string sql =
      "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-" +
      std::to_string(cache_kib) +
      ";"
      "CREATE TABLE cennik(indeks INTEGER, kod_prod TEXT, nazwa TEXT, info_1 TEXT,"
      " zamiennik TEXT, kod_dostaw TEXT, info_2 TEXT, zestaw TEXT, cenaz REAL,"
      " cenar REAL, cenas REAL, cenab REAL);";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  qel::bench::map_peer(db);
  return db;
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  // "shared": only the workloads of a station sharing the table, to profile
  // their system calls by themselves (strace -c).
  const bool only_shared = argc > 2 && std::string(argv[2]) == "shared";
  // "paged": only our side of the shared paged list, many times over, to
  // profile it by itself (perf record).
  const bool only_paged = argc > 2 && std::string(argv[2]) == "paged";
  // "scan": only our side of the filtered scan, many times over (perf record).
  const bool only_scan = argc > 2 && std::string(argv[2]) == "scan";
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qel-bench-store-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  const long cache_kib = qel::bench::cache_kib();
  qel::bench::print_peer_line(cache_kib);
  std::printf(
      "durability: no forced writes on either side (sqlite synchronous=OFF and COMMIT,"
      " ours the index pages written without sync)\n");

  std::mt19937 rng(42);
  std::vector<Goods> goods;
  goods.reserve(static_cast<size_t>(n));
  for (long i = 1; i <= n; ++i) goods.push_back(make_goods(static_cast<int>(i), rng));

  // --- ours
  qel::Context cx;
  cx.set_data_dir(dir);
  auto& s = qel::store::attach_session(cx);
  qel::store::Structure st = {
      {"INDEKS", 'N', 8, 0},  {"KOD_PROD", 'C', 20, 0},  {"NAZWA", 'C', 50, 0},
      {"INFO_1", 'C', 30, 0}, {"ZAMIENNIK", 'C', 20, 0}, {"KOD_DOSTAW", 'C', 20, 0},
      {"INFO_2", 'C', 30, 0}, {"ZESTAW", 'C', 1, 0},     {"CENAZ", 'N', 12, 4},
      {"CENAR", 'N', 10, 2},  {"CENAS", 'N', 10, 2},     {"CENAB", 'N', 10, 2}};
  // The eight tags of the goods card, the last one only for kits.
  const char* kTags[][3] = {{"cennik1", "STR(indeks,8)", ""},
                            {"cennik2", "UPPER(kod_prod)", ""},
                            {"cennik3", "UPPER(SUBSTR(info_1,1,20))", ""},
                            {"cennik4", "UPPER(nazwa)", ""},
                            {"cennik5", "UPPER(zamiennik)", ""},
                            {"cennik6", "UPPER(kod_dostaw)", ""},
                            {"cennik7", "UPPER(SUBSTR(info_2,1,20))", ""},
                            {"cennik8", "UPPER(kod_prod)", "zestaw=\"Z\""}};
  s.create("cennik", st, "CN");
  for (auto& t : kTags) s.index_on(*s.cur(), t[0], t[1], t[2]);
  if (only_paged) {
    auto* t = s.cur()->table.get();
    for (long i = 0; i < std::min(n, 50000L); ++i) {
      const Goods& g = goods[static_cast<size_t>(i)];
      t->append_blank();
      t->replace(
          {{0, qel::Value(g.indeks)}, {2, qel::Value(g.nazwa)}, {8, qel::Value(g.cenaz, 4)}});
    }
    s.close_all();
    qel::store::UseOptions shared;
    shared.alias = "CS";
    s.use("cennik", shared);
    auto* cs = s.area("CS");
    long rows = 0;
    const double took = seconds([&] {
      for (int round = 0; round < 40; ++round) {
        s.set_order(*cs, 4);
        s.go_top("CS");
        while (!s.eof("CS")) {
          qel::store::ReadHold page(s);
          for (int i = 0; i < 30 && !s.eof("CS"); ++i, s.skip(1, "CS")) {
            rows += !s.field("CS", "nazwa")->text().empty();
            (void)s.field("CS", "cenaz");
          }
        }
      }
    });
    std::printf("paged rows=%ld ours=%.0f/s\n", rows, rows / took);
    s.close_all();
    std::filesystem::remove_all(dir);
    return 0;
  }
  if (only_scan) {
    auto* t = s.cur()->table.get();
    for (const Goods& g : goods) {
      t->append_blank();
      t->replace({{0, qel::Value(g.indeks)}, {7, qel::Value(g.zestaw)}});
    }
    // As the full run has it: the lock let go, in record order.
    t->unlock_all();
    s.set_order(*s.cur(), 0);
    long kits = 0;
    qel::interp::Interpreter interp(cx);
    const double took = seconds([&] {
      for (int round = 0; round < 40; ++round) {
        interp.run("SET FILTER TO zestaw = \"Z\"");
        s.scan(*s.cur(), [&] {
          ++kits;
          return true;
        });
        interp.run("SET FILTER TO");
      }
    });
    std::printf("scan kits=%ld ours=%.0f/s\n", kits, 40.0 * n / took);
    s.close_all();
    std::filesystem::remove_all(dir);
    return 0;
  }
  sqlite3* db = open_sqlite(dir / "bench.sqlite", cache_kib);
  if (!only_shared) {
    double ours_append = seconds([&] {
      auto* t = s.cur()->table.get();
      for (const Goods& g : goods) {
        t->append_blank();
        t->replace({{0, qel::Value(g.indeks)},
                    {1, qel::Value(g.kod_prod)},
                    {2, qel::Value(g.nazwa)},
                    {3, qel::Value(g.info_1)},
                    {4, qel::Value(g.zamiennik)},
                    {5, qel::Value(g.kod_dostaw)},
                    {6, qel::Value(g.info_2)},
                    {7, qel::Value(g.zestaw)},
                    {8, qel::Value(g.cenaz, 4)},
                    {9, qel::Value(g.cenar, 2)},
                    {10, qel::Value(g.cenas, 2)},
                    {11, qel::Value(g.cenab, 2)}});
      }
      t->unlock_all();
      s.cur()->indexes->flush();
    });

    sqlite3_exec(
        db,
        "CREATE INDEX c1 ON cennik(indeks); CREATE INDEX c2 ON cennik(upper(kod_prod));"
        "CREATE INDEX c3 ON cennik(upper(substr(info_1,1,20)));"
        "CREATE INDEX c4 ON cennik(upper(nazwa)); CREATE INDEX c5 ON cennik(upper(zamiennik));"
        "CREATE INDEX c6 ON cennik(upper(kod_dostaw));"
        "CREATE INDEX c7 ON cennik(upper(substr(info_2,1,20)));"
        "CREATE INDEX c8 ON cennik(upper(kod_prod)) WHERE zestaw='Z';",
        nullptr, nullptr, nullptr);
    double sqlite_append = seconds([&] {
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* ins = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO cennik VALUES(?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins,
                         nullptr);
      for (const Goods& g : goods) {
        insert_goods(ins, g);
      }
      sqlite3_finalize(ins);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    report("append 8 tags", n, ours_append, sqlite_append);
    // Reads run in one transaction on the SQLite side, as ours run without locks.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);

    // Random seeks by two tags.
    std::vector<int> picks(static_cast<size_t>(n));
    for (auto& p : picks) p = static_cast<int>(rng() % static_cast<uint32_t>(n));
    auto* wa = s.cur();
    long ours_hits = 0, sqlite_hits = 0;
    double ours_seek1 = seconds([&] {
      s.set_order(*wa, 1);
      for (int p : picks) {
        std::string key = std::to_string(goods[static_cast<size_t>(p)].indeks);
        key.insert(0, 8 - key.size(), ' ');
        ours_hits += s.seek(*wa, qel::Value(key));
      }
    });
    double sqlite_seek1 = seconds([&] {
      sqlite3_stmt* q = nullptr;
      sqlite3_prepare_v2(db, "SELECT * FROM cennik WHERE indeks=?", -1, &q, nullptr);
      for (int p : picks) {
        sqlite3_bind_int(q, 1, goods[static_cast<size_t>(p)].indeks);
        if (sqlite3_step(q) == SQLITE_ROW) ++sqlite_hits;
        sqlite3_reset(q);
      }
      sqlite3_finalize(q);
    });
    report("seek by cennik1", n, ours_seek1, sqlite_seek1);
    double ours_seek2 = seconds([&] {
      s.set_order(*wa, 2);
      for (int p : picks)
        ours_hits += s.seek(*wa, qel::Value(goods[static_cast<size_t>(p)].kod_prod));
    });
    double sqlite_seek2 = seconds([&] {
      sqlite3_stmt* q = nullptr;
      sqlite3_prepare_v2(db, "SELECT * FROM cennik WHERE upper(kod_prod)=? LIMIT 1", -1, &q,
                         nullptr);
      for (int p : picks) {
        const std::string& k = goods[static_cast<size_t>(p)].kod_prod;
        sqlite3_bind_text(q, 1, k.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(q) == SQLITE_ROW) ++sqlite_hits;
        sqlite3_reset(q);
      }
      sqlite3_finalize(q);
    });
    report("seek by cennik2", n, ours_seek2, sqlite_seek2);
    if (ours_hits != sqlite_hits)
      std::fprintf(stderr, "seek hits differ: %ld %ld\n", ours_hits, sqlite_hits);

    // A full walk in the order of the names.
    long ours_walked = 0, sqlite_walked = 0;
    double ours_walk = seconds([&] {
      s.set_order(*wa, 4);
      for (s.go_top(); !s.eof(); s.skip()) ++ours_walked;
    });
    double sqlite_walk = seconds([&] {
      sqlite3_stmt* q = nullptr;
      sqlite3_prepare_v2(db, "SELECT * FROM cennik ORDER BY upper(nazwa)", -1, &q, nullptr);
      while (sqlite3_step(q) == SQLITE_ROW) ++sqlite_walked;
      sqlite3_finalize(q);
    });
    report("ordered walk", n, ours_walk, sqlite_walk);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    // Every tag rebuilt.
    double ours_rebuild = seconds([&] { s.reindex(*wa); });
    double sqlite_rebuild =
        seconds([&] { sqlite3_exec(db, "REINDEX cennik", nullptr, nullptr, nullptr); });
    report("rebuild 8 tags", n, ours_rebuild, sqlite_rebuild);
    s.set_order(*wa, 0);

    // Filtered scan: kits only, no index on either side; ours through the
    // condition the interpreter compiles for SET FILTER.
    long ours_kits = 0, sqlite_kits = 0;
    qel::interp::Interpreter interp(cx);
    double ours_scan = seconds([&] {
      interp.run("SET FILTER TO zestaw = \"Z\"");
      s.scan(*wa, [&] {
        ++ours_kits;
        return true;
      });
      interp.run("SET FILTER TO");
    });
    double sqlite_scan = seconds([&] {
      sqlite3_stmt* q = nullptr;
      sqlite3_prepare_v2(db, "SELECT indeks FROM cennik WHERE zestaw='Z'", -1, &q, nullptr);
      while (sqlite3_step(q) == SQLITE_ROW) ++sqlite_kits;
      sqlite3_finalize(q);
    });
    report("filtered scan", n, ours_scan, sqlite_scan);
    if (ours_kits != sqlite_kits)
      std::fprintf(stderr, "kit counts differ: %ld %ld\n", ours_kits, sqlite_kits);
  }

  // Appends as a station makes them: the table shared, each record written,
  // its keys entered and its lock let go before the next; SQLite commits
  // each insert by itself.
  const long m = std::min(n, 50000L);
  s.create("cennik_s", st, "CS");
  for (auto& t : kTags) s.index_on(*s.cur(), t[0], t[1], t[2]);
  s.close(s.current());
  qel::store::UseOptions shared;
  shared.alias = "CS";
  s.use("cennik_s", shared);
  double ours_shared = seconds([&] {
    for (long i = 0; i < m; ++i) {
      const Goods& g = goods[static_cast<size_t>(i)];
      s.append_blank("CS");
      s.replace("CS", {{"indeks", qel::Value(g.indeks)},
                       {"kod_prod", qel::Value(g.kod_prod)},
                       {"nazwa", qel::Value(g.nazwa)},
                       {"info_1", qel::Value(g.info_1)},
                       {"zamiennik", qel::Value(g.zamiennik)},
                       {"kod_dostaw", qel::Value(g.kod_dostaw)},
                       {"info_2", qel::Value(g.info_2)},
                       {"zestaw", qel::Value(g.zestaw)},
                       {"cenaz", qel::Value(g.cenaz, 4)},
                       {"cenar", qel::Value(g.cenar, 2)},
                       {"cenas", qel::Value(g.cenas, 2)},
                       {"cenab", qel::Value(g.cenab, 2)}});
      s.unlock("CS");
    }
  });
  sqlite3_exec(db, "CREATE TABLE cennik_s AS SELECT * FROM cennik WHERE 0", nullptr, nullptr,
               nullptr);
  sqlite3_exec(db,
               "CREATE INDEX s1 ON cennik_s(indeks); CREATE INDEX s2 ON cennik_s(upper(kod_prod));"
               "CREATE INDEX s3 ON cennik_s(upper(substr(info_1,1,20)));"
               "CREATE INDEX s4 ON cennik_s(upper(nazwa));"
               "CREATE INDEX s5 ON cennik_s(upper(zamiennik));"
               "CREATE INDEX s6 ON cennik_s(upper(kod_dostaw));"
               "CREATE INDEX s7 ON cennik_s(upper(substr(info_2,1,20)));"
               "CREATE INDEX s8 ON cennik_s(upper(kod_prod)) WHERE zestaw='Z';",
               nullptr, nullptr, nullptr);
  double sqlite_shared = seconds([&] {
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO cennik_s VALUES(?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins,
                       nullptr);
    for (long i = 0; i < m; ++i) {
      const Goods& g = goods[static_cast<size_t>(i)];
      insert_goods(ins, g);
    }
    sqlite3_finalize(ins);
  });
  report("shared append 8 tags", m, ours_shared, sqlite_shared);

  // Changes as a station makes them: a record sought, two keyed fields and
  // a price replaced, its lock taken and let go by the REPLACE; SQLite
  // commits each update by itself.
  std::vector<std::pair<int, Goods>> edits;
  edits.reserve(static_cast<size_t>(m));
  for (long i = 0; i < m; ++i) {
    const int at = static_cast<int>(rng() % static_cast<uint32_t>(m));
    edits.emplace_back(goods[static_cast<size_t>(at)].indeks, make_goods(at + 1, rng));
  }
  auto* cs = s.area("CS");
  long ours_found = 0;
  double ours_change = seconds([&] {
    s.set_order(*cs, 1);
    for (const auto& [indeks, g] : edits) {
      std::string key = std::to_string(indeks);
      key.insert(0, 8 - key.size(), ' ');
      if (!s.seek(*cs, qel::Value(key))) continue;
      ++ours_found;
      s.replace("CS", {{"nazwa", qel::Value(g.nazwa)},
                       {"kod_dostaw", qel::Value(g.kod_dostaw)},
                       {"cenaz", qel::Value(g.cenaz, 4)}});
    }
  });
  long sqlite_found = 0;
  double sqlite_change = seconds([&] {
    qel::bench::Stmt up(db, "UPDATE cennik_s SET nazwa=?, kod_dostaw=?, cenaz=? WHERE indeks=?");
    for (const auto& [indeks, g] : edits) {
      up.bind(1, g.nazwa).bind(2, g.kod_dostaw).bind(3, g.cenaz).bind(4, double(indeks));
      up.run();
      sqlite_found += sqlite3_changes(db);
    }
  });
  report("shared replace 8 tags", m, ours_change, sqlite_change);
  if (ours_found != sqlite_found)
    std::fprintf(stderr, "changed records differ: %ld %ld\n", ours_found, sqlite_found);

  // A list paged by name as a grid pages it at a station: each page of 30
  // rows read under its own hold of reads; SQLite reads each page in its
  // own transaction from the last name shown on.
  constexpr int kPage = 30;
  long ours_rows = 0;
  double ours_paged = seconds([&] {
    s.set_order(*cs, 4);
    s.go_top("CS");
    while (!s.eof("CS")) {
      qel::store::ReadHold page(s);
      for (int i = 0; i < kPage && !s.eof("CS"); ++i, s.skip(1, "CS")) {
        ours_rows += !s.field("CS", "nazwa")->text().empty();
        (void)s.field("CS", "cenaz");
      }
    }
  });
  long sqlite_rows = 0;
  double sqlite_paged = seconds([&] {
    qel::bench::Stmt page(db,
                          "SELECT upper(nazwa), nazwa, cenaz FROM cennik_s WHERE upper(nazwa) > ?"
                          " ORDER BY upper(nazwa) LIMIT 30");
    std::string last;
    for (bool more = true; more;) {
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      page.bind(1, last);
      int n = 0;
      while (page.row()) {
        last = reinterpret_cast<const char*>(sqlite3_column_text(page.st, 0));
        sqlite_rows += sqlite3_column_bytes(page.st, 1) > 0;
        (void)page.col(2);
        ++n;
      }
      page.reset();
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      more = n == kPage;
    }
  });
  report("shared paged list", ours_rows, ours_paged, sqlite_paged);
  if (ours_rows != sqlite_rows)
    std::fprintf(stderr, "paged rows differ: %ld %ld\n", ours_rows, sqlite_rows);

  sqlite3_close(db);
  s.close_all();
  std::filesystem::remove_all(dir);
  return 0;
}
