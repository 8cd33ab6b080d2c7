// Two hot paths of the deliveries against SQLite doing the same work in the
// same run, with the same cache budget and indexes, neither forcing its
// writes to disk:
// - the archive of purchase receipts over a large register: the list of the
//   last 60 days built again and again, walking the register by date from
//   the newest entry back to the first one outside the period and copying
//   the receipts (SQLite: the same walk over an index on the date);
// - reading a transaction file of many goods lines: each line cut, its goods
//   sought by producer code and its row added to the lines and the VAT
//   summary (SQLite: the same lookups in an indexed catalogue and the same
//   inserts, the lines cut by the same reader).
// Prints rates on both sides and ratio=<ours/SQLite> (higher is better for us).
//   bench_deliveries [ENTRIES] [BUILDS] [FILE_LINES]
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "deliveries/import/import_dictionary.h"
#include "deliveries/import/import_file.h"
#include "deliveries/import/import_reading.h"
#include "deliveries/pz_archive.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::seconds;

const long kCacheKib = bench::cache_kib();

// Four years of entries up to `today`, every third one a receipt.
Date date_of(Date today, int i, int n) {
  // Day offsets run from -1460 to 0 and never fall as i grows, so order by number is also order by
  // date. With n = 200000, i = 100000 gives today-730 and i = n gives today; about 137 entries
  // share a day. The product is taken as long long because 1460 * i leaves the int range from
  // about 1.47 million entries.
  return today.plus_days(-1460 + static_cast<int32_t>(1460LL * i / n));
}
// Gives string literals, which live as long as the program; the SQLITE_STATIC binding in
// sqlite_side relies on that.
const char* kind_of(int i) {
  return i % 3 == 0 ? "PZ" : "FV";
}

// What one side measured. A negative builds means the side never ran, and main tests it before
// dividing by it; today and columns are set by ours() and handed on, so that the peer gets the
// same dates and the same record width.
struct Timings {
  double builds = -1;
  long listed = 0;
  Date today;
  std::vector<std::string> columns;  // the register's fields, SQLite's columns
};

// With typed the names become column definitions, {"a", "b"} giving "a DEFAULT '', b DEFAULT ''",
// so an INSERT that leaves them out stores empty text. Without it they form a plain list for a
// SELECT. An empty list gives an empty string, so callers add their own leading comma only when
// there are names.
std::string column_list(const std::vector<std::string>& names, bool typed) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
    if (typed) out += " DEFAULT ''";
  }
  return out;
}

// Fills the register before the station is opened, then times the builds alone. Any failure on the
// way returns a default Timings, whose builds is -1.
Timings ours(const fs::path& folder, int n, int builds) {
  if (!bench::fresh_folder(folder)) return {};
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  store::Session& s = *cx.session;
  const Date today = cx.clock().today();
  const bool filled = bench::fill(s, cx.data_dir() / "MAG_01" / "REJESTR.DBF", [&] {
    for (int i = 1; i <= n; ++i)
      if (!bench::add_row(s, {{"num_ewid", Value(i, 0)},
                              {"data", Value(date_of(today, i, n))},
                              {"rodzaj", Value(kind_of(i))},
                              {"dokument", Value(text::str(i, 5) + "/24")},
                              {"wart_r", Value(100.0, 3)}}))
        return false;
    return true;
  });
  if (!filled || !bench::open_station(cx)) return {};
  deliveries::PzArchive a(cx);
  Timings t;
  t.today = today;
  // Gathers the fields that the peer's table does not already declare by hand. A name missing from
  // this test would be declared twice in CREATE TABLE rej, and the statement would fail.
  for (const auto& f : s.area("REJ")->table->fields()) {
    const std::string n = text::lower(f.name);
    if (n != "num_ewid" && n != "data" && n != "rodzaj" && n != "dokument" && n != "wart_r")
      t.columns.push_back(n);
  }
  t.builds = seconds([&] {
    for (int k = 0; k < builds; ++k) a.build(60);
  });
  t.listed = a.rows();
  return t;
}

// Must run after ours(), whose today and field names it takes. Table creation, filling and the
// final count stay outside the timed part.
Timings sqlite_side(const fs::path& file, Date today, const std::vector<std::string>& more, int n,
                    int builds) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; "
                                 "PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // Every field of the register a column, as the list copies every field.
  const std::string wide = more.empty() ? "" : ", " + column_list(more, true);
  // The columns of r_t follow the order of the SELECT list further down, since the INSERT names no
  // target columns and matches them by position. The id is left out of r_t.
  exec(db,
       "CREATE TABLE rej(id INTEGER PRIMARY KEY, num_ewid INTEGER, data TEXT, rodzaj TEXT, "
       "dokument TEXT, wart_r REAL" +
           wide + ");CREATE INDEX rej1 ON rej(data);" +
           "CREATE TABLE r_t(num_ewid INTEGER, data TEXT, rodzaj TEXT, dokument TEXT, "
           "wart_r REAL" +
           wide + ");");
  // One transaction around all the inserts; otherwise each row would be a commit with its own
  // journal work.
  exec(db, "BEGIN");
  sqlite3_stmt* ins;
  sqlite3_prepare_v2(db,
                     "INSERT INTO rej(id, num_ewid, data, rodzaj, dokument, wart_r) "
                     "VALUES(?,?,?,?,?,100)",
                     -1, &ins, nullptr);
  for (int i = 1; i <= n; ++i) {
    // The stored dates and the limit bound later both come from text::dtoc, so the WHERE clause
    // compares texts of one format.
    const std::string d = text::dtoc(date_of(today, i, n)), nr = text::str(i, 5) + "/24";
    sqlite3_bind_int(ins, 1, i);
    sqlite3_bind_int(ins, 2, i);
    sqlite3_bind_text(ins, 3, d.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 4, kind_of(i), -1, SQLITE_STATIC);
    sqlite3_bind_text(ins, 5, nr.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(ins);
    // A statement that has been stepped must be reset before it takes new bindings. The old
    // bindings survive the reset, which is why the two local strings are bound as SQLITE_TRANSIENT
    // copies.
    sqlite3_reset(ins);
  }
  exec(db, "COMMIT");
  sqlite3_finalize(ins);
  sqlite3_stmt* walk;
  // An index entry of rej1 ends with the rowid, which is id here, so a backward walk of the index
  // already yields data DESC, id DESC and needs no sort.
  const std::string copy = "INSERT INTO r_t SELECT num_ewid, data, rodzaj, dokument, wart_r" +
                           std::string(more.empty() ? "" : ", " + column_list(more, false)) +
                           " FROM rej WHERE data > ? AND rodzaj = 'PZ' ORDER BY data DESC, id DESC";
  sqlite3_prepare_v2(db, copy.c_str(), -1, &walk, nullptr);
  // The comparison is strict, so an entry dated exactly 60 days back is left out. With 200000
  // entries the first one inside is i = 191918, and of the 8083 entries from there on 2694 are
  // receipts.
  const std::string from = text::dtoc(today.plus_days(-60));
  Timings t;
  // Emptying the result table is part of each build and is timed with it. No transaction is open
  // here, so the DELETE and the INSERT each commit on their own.
  t.builds = seconds([&] {
    for (int k = 0; k < builds; ++k) {
      exec(db, "DELETE FROM r_t");
      sqlite3_bind_text(walk, 1, from.c_str(), -1, SQLITE_TRANSIENT);
      // A single step runs the whole INSERT ... SELECT, as it returns no rows to fetch.
      sqlite3_step(walk);
      sqlite3_reset(walk);
    }
  });
  sqlite3_stmt* count;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM r_t", -1, &count, nullptr);
  if (sqlite3_step(count) == SQLITE_ROW) t.listed = sqlite3_column_int(count, 0);
  sqlite3_finalize(count);
  // Every statement has to be finalized before sqlite3_close, which refuses to close a connection
  // that still has some.
  sqlite3_finalize(walk);
  sqlite3_close(db);
  return t;
}

// Used for both catalogues and for the goods lines, so that the codes in the file match those
// being sought.
std::string code_of(int i) {
  return "KOD-" + std::to_string(i);
}

// A sales file of `lines` goods lines over `goods` catalogue items.
std::string transaction_file(int lines, int goods) {
  // Writes v at a column counted from 1, padded with spaces or cut to width. The replaced stretch
  // and the new text have the same length, so the line stays 300 characters and later columns do
  // not shift.
  auto field = [](std::string& l, size_t col, size_t width, const std::string& v) {
    std::string t = v;
    t.resize(width, ' ');
    l.replace(col - 1, width, t);
  };
  // Right-aligned with leading zeros: width 7 and v = 100 give "0000100". The value must have no
  // more than width digits, because the padding length is an unsigned subtraction.
  auto number = [&field](std::string& l, size_t col, size_t width, long v) {
    std::string d = std::to_string(v);
    field(l, col, width, std::string(width - d.size(), '0') + d);
  };
  std::string out;
  std::string h(300, ' ');
  field(h, 1, 1, "1");
  field(h, 2, 3, "PLN");
  field(h, 5, 10, "2024-03-05");
  field(h, 25, 1, "I");
  field(h, 32, 10, "KLIENT");
  out += h + "\r\n";
  for (int i = 1; i <= lines; ++i) {
    std::string l(300, ' ');
    field(l, 1, 1, "2");
    number(l, 2, 5, i % 100000);
    field(l, 7, 20, code_of(i % goods + 1));
    number(l, 128, 7, 100);
    number(l, 152, 5, 2300);
    number(l, 158, 12, 1000 + i % 100);
    out += l + "\r\n";
  }
  return out;
}

// Returns the seconds taken, or -1 when the folder, the catalogue or the station could not be
// prepared. The file's bytes are made before the clock starts.
double read_ours(const fs::path& folder, int lines, int goods) {
  if (!bench::fresh_folder(folder)) return -1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  store::Session& s = *cx.session;
  const bool filled = bench::fill(s, cx.data_dir() / "CENNIK.DBF", [&] {
    for (int i = 1; i <= goods; ++i)
      if (!bench::add_row(s, {{"indeks", Value(i, 0)}, {"kod_prod", Value(code_of(i))}}))
        return false;
    return true;
  });
  if (!filled || !bench::open_station(cx)) return -1;
  const std::string bytes = transaction_file(lines, goods);
  return seconds([&] { deliveries::read_transaction(cx, "IBX", "000001", bytes, "I"); });
}

double read_sqlite(const fs::path& file, int lines, int goods) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; "
                                 "PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // The primary key on vat_p is what the ON CONFLICT(vat_p) clause below needs: SQLite accepts
  // only a unique column or index as its target.
  exec(db,
       "CREATE TABLE cn(indeks INTEGER PRIMARY KEY, kod_prod TEXT);"
       "CREATE INDEX cn2 ON cn(kod_prod);"
       "CREATE TABLE tmp_s(typ INTEGER, indeks INTEGER, kod_prod TEXT, ilosc REAL, cenar REAL, "
       "vat_p REAL, linia INTEGER, stan REAL);"
       "CREATE TABLE tmp_spr(vat_p REAL PRIMARY KEY, netto REAL);");
  exec(db, "BEGIN");
  sqlite3_stmt* ins;
  sqlite3_prepare_v2(db, "INSERT INTO cn VALUES(?, ?)", -1, &ins, nullptr);
  for (int i = 1; i <= goods; ++i) {
    const std::string c = code_of(i);
    sqlite3_bind_int(ins, 1, i);
    sqlite3_bind_text(ins, 2, c.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  exec(db, "COMMIT");
  sqlite3_finalize(ins);
  const std::string bytes = transaction_file(lines, goods);
  sqlite3_stmt *find, *row, *vat;
  sqlite3_prepare_v2(db, "SELECT indeks FROM cn WHERE kod_prod = ?", -1, &find, nullptr);
  // The first and last columns are constants, so parameters 1 to 6 are indeks, kod_prod, ilosc,
  // cenar, vat_p and linia.
  sqlite3_prepare_v2(db, "INSERT INTO tmp_s VALUES(2, ?, ?, ?, ?, ?, ?, 0)", -1, &row, nullptr);
  // The first line of a rate inserts its row; later lines of that rate add their amount, which
  // excluded.netto holds, to the sum already there.
  sqlite3_prepare_v2(db,
                     "INSERT INTO tmp_spr VALUES(?, ?) ON CONFLICT(vat_p) DO UPDATE SET "
                     "netto = netto + excluded.netto",
                     -1, &vat, nullptr);
  const double t = seconds([&] {
    // One transaction, as our work cursors are written without a sync per row.
    exec(db, "BEGIN; DELETE FROM tmp_s; DELETE FROM tmp_spr");
    const deliveries::ImportFileData f =
        deliveries::read_import_file(bytes, deliveries::ImportDictionary());
    for (const deliveries::ImportGoods& g : f.goods) {
      sqlite3_bind_text(find, 1, g.kod_prod.c_str(), -1, SQLITE_TRANSIENT);
      // A code that is not found gives 0 and the line is still written. The column is read before
      // the reset, after which the row is gone.
      const long ind = sqlite3_step(find) == SQLITE_ROW ? sqlite3_column_int(find, 0) : 0;
      sqlite3_reset(find);
      sqlite3_bind_int(row, 1, static_cast<int>(ind));
      sqlite3_bind_text(row, 2, g.kod_prod.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(row, 3, g.ilosc);
      sqlite3_bind_double(row, 4, g.cena);
      sqlite3_bind_double(row, 5, g.vat);
      sqlite3_bind_int(row, 6, g.linia);
      sqlite3_step(row);
      sqlite3_reset(row);
      sqlite3_bind_double(vat, 1, g.vat);
      sqlite3_bind_double(vat, 2, g.ilosc * g.cena);
      sqlite3_step(vat);
      sqlite3_reset(vat);
    }
    exec(db, "COMMIT");
  });
  for (sqlite3_stmt* st : {find, row, vat}) sqlite3_finalize(st);
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int builds = argc > 2 ? std::atoi(argv[2]) : 200;
  const int lines = argc > 3 ? std::atoi(argv[3]) : 20000;
  // The process id in the name keeps runs started at the same time out of each other's folders.
  const fs::path base =
      fs::temp_directory_path() / ("qel_bench_deliveries_" + std::to_string(getpid()));
  const Timings a = ours(base / "data", n, builds);
  if (a.builds < 0) {
    std::fprintf(stderr, "the data folder could not be prepared\n");
    return 1;
  }
  const Timings b = sqlite_side(base / "deliveries.sqlite", a.today, a.columns, n, builds);
  std::printf("receipts listed: ours %ld, sqlite %ld\n", a.listed, b.listed);
  // The ratio divides times, not rates, so it is turned round: 200 builds in 2 s against 3 s are
  // 100/s and 66.7/s, and 3 / 2 gives 1.50.
  std::printf("lists of the last 60 days over %d entries: ours %.1f/s, sqlite %.1f/s, ratio=%.2f\n",
              n, builds / a.builds, builds / b.builds, b.builds / a.builds);
  // The same 5000 goods go to both sides; with the default 20000 lines each code is sought four
  // times.
  const double ro = read_ours(base / "import", lines, 5000);
  const double rs = read_sqlite(base / "import.sqlite", lines, 5000);
  if (ro < 0) {
    std::fprintf(stderr, "the import folder could not be prepared\n");
    return 1;
  }
  std::printf("a file of %d goods lines read: ours %.3f s, sqlite %.3f s, ratio=%.2f\n", lines, ro,
              rs, rs / ro);
  fs::remove_all(base);
  return 0;
}
