// The document archive over a large register: screens of 30 rows of the
// list in date order, each drawn row's outstanding amount ("Saldo rozl.")
// looked up in its sales header, and the number search walking the list to
// its end (a number that no entry has), against SQLite doing the same
// lookups in the same run. Both sides get the same cache budget and
// indexes, and neither forces its writes to disk. Prints screens and
// searches per second on both sides and ratio=<ours/SQLite> (higher is
// better for us).
//   bench_archive [ENTRIES] [SCREENS]
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive/arch_dok.h"
#include "archive/archive_entry.h"
#include "bench_kit.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/vars/var_store.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::seconds;

// Builds the same register twice, once in a data folder through the program's own store and once
// in an SQLite file, and times the same reading on both. ours and sqlite_side take their rows from
// date_of, number_of, is_invoice and paid, so a change in one of these reaches both sides alike.
// Filling and opening come before the clock starts. Each side hands back a Timings, and main turns
// the two into rates, a ratio and a pair of sums.
constexpr int kRows = 30;

const long kCacheKib = bench::cache_kib();

// Spreads the entries evenly over 1500 days, never going back as i grows, so date order is also
// entry order. With n = 200000, entry 100000 falls 750 days after the start, on 2022-01-20. The LL
// keeps the product from overflowing int when there are millions of entries.
Date date_of(int i, int n) {
  return Date::from_ymd(2020, 1, 1)->plus_days(static_cast<int32_t>(1500LL * i / n));
}
// The remainder runs from 0 to 99998, so 99999 never appears and the number search has nothing to
// find. Entry 99998 gives "99998/24", entry 99999 wraps to "00000/24"; numbers therefore repeat in
// a large register.
std::string number_of(int i) {
  char b[24];
  std::snprintf(b, sizeof b, "%05d/24", i % 99999);
  return b;
}
// Every other entry an invoice with its header, half of those paid.
bool is_invoice(int i) {
  return i % 2 == 0;
}
// Meant for even i, the invoices. Against a header value of 123, entry 4 has paid 123 and owes 0,
// while entry 2 has paid 100 and owes 23.
double paid(int i) {
  return i % 4 == 0 ? 123.0 : 100.0;
}

// The times are in seconds. The -1 stays in place when a side returns before measuring, and main
// tests screens for it. checksum adds up the amounts read, which also keeps the lookups' results
// in use.
struct Timings {
  double screens = -1, search = -1;
  double checksum = 0;
};

Timings ours(const fs::path& folder, int n, int screens) {
  if (!bench::fresh_folder(folder)) return {};
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  store::Session& s = *cx.session;
  auto add = [&](const std::vector<std::pair<std::string, Value>>& f) {
    return bench::add_row(s, f);
  };
  // The headers are filled only if the register was. A header repeats the number and date of its
  // register entry, since the lookup joins on both; the step of 2 from i = 2 has to agree with
  // is_invoice.
  const bool filled = bench::fill(s, cx.data_dir() / "MAG_01" / "REJESTR.DBF",
                                  [&] {
                                    for (int i = 1; i <= n; ++i)
                                      if (!add({{"num_ewid", Value(i, 0)},
                                                {"data", Value(date_of(i, n))},
                                                {"rodzaj", Value(is_invoice(i) ? "FV" : "PZ")},
                                                {"dokument", Value(number_of(i))},
                                                {"wart_r", Value(100.0, 3)},
                                                {"vat_23", Value(23.0, 3)}}))
                                        return false;
                                    return true;
                                  }) &&
                      bench::fill(s, cx.data_dir() / "FAKTURY.DBF", [&] {
                        for (int i = 2; i <= n; i += 2)
                          if (!add({{"magazyn", Value(1)},
                                    {"num_ewid", Value(i, 0)},
                                    {"data", Value(date_of(i, n))},
                                    {"wartosc", Value(123.0, 3)},
                                    {"zaplacono", Value(paid(i), 3)}}))
                            return false;
                        return true;
                      });
  if (!filled || !bench::open_station(cx)) return {};
  trade::init_spr(cx);
  archive::Archive a(cx, 0);
  a.open();
  ui::AliasGridSource rows(cx, "REJ");
  // The expression is registered once and gives a column number, which value() then takes for each
  // drawn row.
  const int saldo = rows.expression("stn_rozl()");
  Timings t;
  const int64_t count = rows.row_count();
  t.screens = seconds([&] {
    for (int k = 0; k < screens; ++k) {
      // Spaces the screens evenly from the first row to the last full screen. With 200000 rows and
      // 2000 screens, k = 1000 starts at 100035 and k = 1999 at 199970. max() avoids a division by
      // zero when a single screen is asked for.
      const int64_t top = (count - kRows) * k / std::max(1, screens - 1);
      rows.reading_screen(true);
      for (int64_t p = top; p < top + kRows; ++p) {
        const int64_t rec = rows.record_at(p);
        // The column yields text, so the time includes formatting the amount as well as finding
        // it.
        t.checksum += text::val(rows.value(rec, saldo).text());
      }
      rows.reading_screen(false);
      rows.row_count();  // the next screen draws afresh, as after a refresh
    }
  });
  t.search = seconds([&] {
    // A hit would mean that the walk stopped before the end of the list and the time measured
    // something else, so the run ends with status 1.
    if (a.find_number(99999, 23)) std::exit(1);
  });
  return t;
}

Timings sqlite_side(const fs::path& file, int n, int screens) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; "
                                 "PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // doplata and zal_kwt are stored as 0 but still take part in the subtraction below. fakt4 covers
  // the three columns that the header lookup compares, and rej1 ends in the row id, so ORDER BY
  // data, id needs no sort.
  exec(db,
       "CREATE TABLE rej(id INTEGER PRIMARY KEY, num_ewid INTEGER, data TEXT, rodzaj TEXT, "
       "dokument TEXT, wart_r REAL, vat_23 REAL);"
       "CREATE INDEX rej1 ON rej(data);"
       "CREATE TABLE fakt(magazyn INTEGER, num_ewid INTEGER, data TEXT, wartosc REAL, "
       "zaplacono REAL, doplata REAL, zal_kwt REAL);"
       "CREATE INDEX fakt4 ON fakt(magazyn, num_ewid, data);");
  // One transaction around all inserts; otherwise each would be a transaction of its own and the
  // filling would take far longer.
  exec(db, "BEGIN");
  sqlite3_stmt *ins, *insf;
  sqlite3_prepare_v2(db, "INSERT INTO rej VALUES(?,?,?,?,?,100,23)", -1, &ins, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO fakt VALUES(1,?,?,123,?,0,0)", -1, &insf, nullptr);
  for (int i = 1; i <= n; ++i) {
    // One date string serves both tables, because the header is later found by comparing this text
    // for equality.
    const std::string d = text::dtoc(date_of(i, n)), nr = number_of(i);
    sqlite3_bind_int(ins, 1, i);
    sqlite3_bind_int(ins, 2, i);
    sqlite3_bind_text(ins, 3, d.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 4, is_invoice(i) ? "FV" : "PZ", -1, SQLITE_STATIC);
    sqlite3_bind_text(ins, 5, nr.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(ins);
    // A statement must be reset before new values can be bound to it.
    sqlite3_reset(ins);
    if (is_invoice(i)) {
      sqlite3_bind_int(insf, 1, i);
      sqlite3_bind_text(insf, 2, d.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(insf, 3, paid(i));
      sqlite3_step(insf);
      sqlite3_reset(insf);
    }
  }
  exec(db, "COMMIT");
  sqlite3_finalize(ins);
  sqlite3_finalize(insf);
  sqlite3_stmt *screen, *header, *walk;
  sqlite3_prepare_v2(db,
                     "SELECT num_ewid, data, rodzaj FROM rej ORDER BY data, id LIMIT ? OFFSET ?",
                     -1, &screen, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT wartosc - (zaplacono + doplata + zal_kwt) FROM fakt WHERE magazyn = 1 "
                     "AND num_ewid = ? AND data = ?",
                     -1, &header, nullptr);
  sqlite3_prepare_v2(db, "SELECT dokument FROM rej ORDER BY data, id", -1, &walk, nullptr);
  Timings t;
  t.screens = seconds([&] {
    for (int k = 0; k < screens; ++k) {
      const int top =
          static_cast<int>(static_cast<int64_t>(n - kRows) * k / std::max(1, screens - 1));
      sqlite3_bind_int(screen, 1, kRows);
      sqlite3_bind_int(screen, 2, top);
      while (sqlite3_step(screen) == SQLITE_ROW) {
        const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(screen, 2));
        // Entries that are not invoices have no header row, so the lookup is skipped for them.
        if (kind != "FV") continue;
        sqlite3_bind_int(header, 1, sqlite3_column_int(screen, 0));
        // SQLITE_TRANSIENT makes SQLite take its own copy, as the column's text belongs to the
        // screen statement and lasts only until that one moves on.
        sqlite3_bind_text(header, 2, reinterpret_cast<const char*>(sqlite3_column_text(screen, 1)),
                          -1, SQLITE_TRANSIENT);
        if (sqlite3_step(header) == SQLITE_ROW) t.checksum += sqlite3_column_double(header, 0);
        sqlite3_reset(header);
      }
      sqlite3_reset(screen);
    }
  });
  t.search = seconds([&] {
    // Uses the archive's own matching on the texts SQLite returns, so the two searches differ in
    // how rows are reached and not in what counts as a match.
    const archive::NumberNeedles needles(99999, 23);
    while (sqlite3_step(walk) == SQLITE_ROW)
      if (needles.in(reinterpret_cast<const char*>(sqlite3_column_text(walk, 0)))) std::exit(1);
    sqlite3_reset(walk);
  });
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (sqlite3_stmt* st : {screen, header, walk}) sqlite3_finalize(st);
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int screens = argc > 2 ? std::atoi(argv[2]) : 2000;
  // The process id in the name keeps two runs at the same time out of each other's files.
  const fs::path base =
      fs::temp_directory_path() / ("qel_bench_archive_" + std::to_string(getpid()));
  const Timings a = ours(base / "data", n, screens);
  const Timings b = sqlite_side(base / "archive.sqlite", n, screens);
  if (a.screens < 0) {
    std::fprintf(stderr, "the data folder could not be prepared\n");
    return 1;
  }
  // The grid places rows away from the ends by estimate, so its screens may
  // start a few rows from SQLite's exact offsets: the sums are shown, not compared.
  std::printf("outstanding amounts drawn: ours %.2f, sqlite %.2f\n", a.checksum, b.checksum);
  // The ratio divides SQLite's time by ours, which equals our rate over its rate: 1 s against 2 s
  // gives 2.00.
  std::printf(
      "screens of %d rows with the outstanding amount over %d entries: ours %.1f/s, "
      "sqlite %.1f/s, ratio=%.2f\n",
      kRows, n, screens / a.screens, screens / b.screens, b.screens / a.screens);
  std::printf("number search to the end: ours %.2f s, sqlite %.2f s, ratio=%.2f\n", a.search,
              b.search, b.search / a.search);
  fs::remove_all(base);
  return 0;
}
