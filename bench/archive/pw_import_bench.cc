// The import of internal receipts from another installation: a source
// warehouse of PW documents (ten lines each) tested and read into a
// warehouse whose cards hold the goods, against SQLite doing the same
// reads, presence checks, appends and stock updates in the same run. Both
// sides get the same cache budget and neither forces its writes to disk
// (the import's one flush at the end aside). Prints source lines per second
// on both sides and ratio=<ours/SQLite> (higher is better for us).
//   bench_pw_import [LINES]
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive/exports/imp_vyk.h"
#include "bench_kit.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "sqlite_peer.h"
#include "station.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::seconds;

// Imports the same made-up receipts into a stocked warehouse on each side. doc_date and line_index
// decide the documents and their goods for both; ours writes a source folder, then tests and reads
// it into a second folder, while sqlite_side keeps source and target tables in one file and copies
// between them. Each reports its seconds and how many documents it read, and main prints the
// counts so that a side that skipped documents can be noticed.
constexpr int kLinesPerDoc = 10;
// The number of stock cards. line_index stays within 1 to this value, so both sides must create
// cards for the whole range.
constexpr int kGoods = 5000;

const long kCacheKib = bench::cache_kib();

// Cycles through 60 days: document 59 falls on 2024-02-29 and document 60 is back on 2024-01-01.
// Documents share dates, and number and date together still identify one.
Date doc_date(int doc) {
  return Date::from_ymd(2024, 1, 1)->plus_days(doc % 60);
}
// Scatters the lines over the cards instead of visiting them in order. Document 1 starts with 10 *
// 7919 % 5000 + 1 = 4191 and goes on with 2110. As 7919 shares no factor with 5000, any 5000
// consecutive lines touch each card once.
int line_index(int doc, int k) {
  return 1 + (doc * kLinesPerDoc + k) * 7919 % kGoods;
}

// secs stays negative when the folders could not be prepared, and docs counts the documents
// actually read.
struct Result {
  double secs = -1;
  int docs = 0;
};

// Writes the register first and then the lines, which carry their document's number, date and kind
// because those tie a line to its document. Returns false as soon as a row cannot be added.
bool fill_source(datagen::FolderContext& fc, int docs) {
  store::Session& s = *fc.cx.session;
  const fs::path mag = fc.cx.data_dir() / "MAG_01";
  return bench::fill(s, mag / "REJESTR.DBF",
                     [&] {
                       for (int d = 1; d <= docs; ++d)
                         if (!bench::add_row(s, {{"num_ewid", Value(d, 0)},
                                                 {"data", Value(doc_date(d))},
                                                 {"rodzaj", Value("PW")},
                                                 {"dokument", Value("PW " + std::to_string(d))},
                                                 {"wart_r", Value(30.0, 3)}}))
                           return false;
                       return true;
                     }) &&
         bench::fill(s, mag / "OBROTY.DBF", [&] {
           for (int d = 1; d <= docs; ++d)
             for (int k = 0; k < kLinesPerDoc; ++k)
               if (!bench::add_row(s, {{"num_ewid", Value(d, 0)},
                                       {"data", Value(doc_date(d))},
                                       {"rodzaj", Value("PW")},
                                       {"indeks", Value(line_index(d, k), 0)},
                                       {"ilosc", Value(1.0 + k, 3)},
                                       {"cenaz", Value(3.0, 4)},
                                       {"cenar", Value(3.0, 4)}}))
                 return false;
           return true;
         });
}

Result ours(const fs::path& base, int docs) {
  const fs::path source = base / "source", target = base / "data";
  // The source and the target are separate folders, and both must be ready before anything is
  // written.
  if (!bench::fresh_folder(source) || !bench::fresh_folder(target)) return {};
  {
    // The inner block ends the source's context before the import opens that folder by its path.
    datagen::FolderContext src(source);
    if (!fill_source(src, docs)) return {};
  }
  datagen::FolderContext fc(target);
  Context& cx = fc.cx;
  store::Session& s = *cx.session;
  // Each card starts with 10 pieces worth 30, a price of 3 apiece, which is also the price on the
  // imported lines.
  if (!bench::fill(s, cx.data_dir() / "MAG_01" / "MAGAZYN.DBF", [&] {
        for (int i = 1; i <= kGoods; ++i)
          if (!bench::add_row(
                  s,
                  {{"indeks", Value(i, 0)}, {"stan", Value(10.0, 3)}, {"stan_wz", Value(30.0, 4)}}))
            return false;
        return true;
      }))
    return {};
  if (!bench::open_station(cx)) return {};
  cx.vars->set("mag_akt", Value(1));
  Result r;
  r.secs = seconds([&] {
    archive::exports::TestResult t;
    // The test has to come first, since the documents it lists in t.docs are what read_documents
    // is given. The two are also timed separately, to show which of them takes the time.
    const double listed = seconds([&] { t = archive::exports::test_source(cx, source.string()); });
    const double read = seconds([&] { r.docs = archive::exports::read_documents(cx, t.docs); });
    std::printf("ours: test %.2f s, reading %.2f s\n", listed, read);
  });
  return r;
}

Result sqlite_side(const fs::path& file, int docs) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; "
                                 "PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // The source tables get no index here; rej2 serves the check whether a document is already
  // present.
  exec(db,
       "CREATE TABLE src_rej(id INTEGER PRIMARY KEY, num_ewid INTEGER, data TEXT, rodzaj TEXT, "
       "dokument TEXT, wart_r REAL);"
       "CREATE TABLE src_obr(id INTEGER PRIMARY KEY, num_ewid INTEGER, data TEXT, rodzaj TEXT, "
       "indeks INTEGER, ilosc REAL, cenaz REAL, cenar REAL);"
       "CREATE TABLE rej(id INTEGER PRIMARY KEY, num_ewid INTEGER, data TEXT, rodzaj TEXT, "
       "dokument TEXT, wart_r REAL, time_rej TEXT);"
       "CREATE INDEX rej2 ON rej(num_ewid, data);"
       "CREATE TABLE obr(num_ewid INTEGER, data TEXT, rodzaj TEXT, indeks INTEGER, ilosc REAL, "
       "cenaz REAL, cenar REAL, stan REAL);"
       "CREATE TABLE mg(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL, stan_wz REAL, "
       "prm REAL, prr REAL, prm_wz REAL, prr_wz REAL, cenaz REAL);");
  exec(db, "BEGIN");
  {
    bench::Stmt r(db, "INSERT INTO src_rej VALUES(?, ?, ?, 'PW', 'PW', 30)");
    bench::Stmt o(db, "INSERT INTO src_obr VALUES(NULL, ?, ?, 'PW', ?, ?, 3, 3)");
    // The same opening stock as on our side, 10 pieces worth 30, with the month's receipt counters
    // at 0.
    bench::Stmt m(db, "INSERT INTO mg VALUES(?, 10, 10, 30, 0, 0, 0, 0, 3)");
    for (int d = 1; d <= docs; ++d) {
      const std::string dt = text::dtoc(doc_date(d));
      sqlite3_bind_int(r.st, 1, d);
      sqlite3_bind_int(r.st, 2, d);
      sqlite3_bind_text(r.st, 3, dt.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(r.st);
      sqlite3_reset(r.st);
      for (int k = 0; k < kLinesPerDoc; ++k) {
        sqlite3_bind_int(o.st, 1, d);
        sqlite3_bind_text(o.st, 2, dt.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(o.st, 3, line_index(d, k));
        sqlite3_bind_double(o.st, 4, 1.0 + k);
        sqlite3_step(o.st);
        sqlite3_reset(o.st);
      }
    }
    for (int i = 1; i <= kGoods; ++i) {
      sqlite3_bind_int(m.st, 1, i);
      sqlite3_step(m.st);
      sqlite3_reset(m.st);
    }
  }
  exec(db, "COMMIT");
  Result out;
  out.secs = seconds([&] {
    bench::Stmt docs_q(db,
                       "SELECT num_ewid, data, dokument, wart_r FROM src_rej "
                       "WHERE rodzaj = 'PW' ORDER BY id");
    bench::Stmt lines_q(db,
                        "SELECT indeks, ilosc, cenaz, cenar FROM src_obr "
                        "WHERE rodzaj = 'PW' AND num_ewid = ? AND data = ? ORDER BY id");
    // The target register starts empty and the numbers do not repeat, so this finds nothing in
    // this run; the lookup is made for its cost, once per document.
    bench::Stmt present(db, "SELECT 1 FROM rej WHERE num_ewid = ? AND data = ? AND rodzaj = 'PW'");
    bench::Stmt add_rej(db, "INSERT INTO rej VALUES(NULL, ?, ?, 'PW', ?, ?, 'now')");
    // The right sides see the old card, so the new price is new value over new quantity: 10 pieces
    // worth 30 plus 2 at 3 give (30 + 6) / (10 + 2) = 3. RETURNING hands back the stock after the
    // change, here 12, without a second read.
    bench::Stmt card(db,
                     "UPDATE mg SET stan = stan + ?2, stan_dp = stan_dp + ?2, "
                     "stan_wz = stan_wz + ?3, prm = prm + ?2, prr = prr + ?2, "
                     "prm_wz = prm_wz + ?3, prr_wz = prr_wz + ?3, "
                     "cenaz = (stan_wz + ?3) / (stan + ?2) WHERE indeks = ?1 "
                     "RETURNING stan");
    bench::Stmt add_obr(db, "INSERT INTO obr VALUES(?, ?, 'PW', ?, ?, ?, ?, ?)");
    // Built inside the timed part, so its cost counts against SQLite; without it, each document
    // would scan all source lines.
    exec(db, "CREATE INDEX src_obr1 ON src_obr(num_ewid, data)");
    exec(db, "BEGIN");
    while (sqlite3_step(docs_q.st) == SQLITE_ROW) {
      const int ne = sqlite3_column_int(docs_q.st, 0);
      const std::string dt = reinterpret_cast<const char*>(sqlite3_column_text(docs_q.st, 1));
      sqlite3_bind_int(present.st, 1, ne);
      sqlite3_bind_text(present.st, 2, dt.c_str(), -1, SQLITE_TRANSIENT);
      const bool here = sqlite3_step(present.st) == SQLITE_ROW;
      // Reset before the test below, so that the statement is ready for the next document
      // whichever way the branch goes.
      sqlite3_reset(present.st);
      if (here) continue;
      sqlite3_bind_int(add_rej.st, 1, ne);
      sqlite3_bind_text(add_rej.st, 2, dt.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(add_rej.st, 3,
                        reinterpret_cast<const char*>(sqlite3_column_text(docs_q.st, 2)), -1,
                        SQLITE_TRANSIENT);
      sqlite3_bind_double(add_rej.st, 4, sqlite3_column_double(docs_q.st, 3));
      sqlite3_step(add_rej.st);
      sqlite3_reset(add_rej.st);
      sqlite3_bind_int(lines_q.st, 1, ne);
      sqlite3_bind_text(lines_q.st, 2, dt.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(lines_q.st) == SQLITE_ROW) {
        const int ind = sqlite3_column_int(lines_q.st, 0);
        const double q = sqlite3_column_double(lines_q.st, 1),
                     z = sqlite3_column_double(lines_q.st, 2);
        sqlite3_bind_int(card.st, 1, ind);
        sqlite3_bind_double(card.st, 2, q);
        sqlite3_bind_double(card.st, 3, q * z);
        // The first step carries out the whole update and yields the new stock, so a reset may
        // follow at once. If no card matched, the line is still recorded, with a stock of 0.
        const double stan =
            sqlite3_step(card.st) == SQLITE_ROW ? sqlite3_column_double(card.st, 0) : 0;
        sqlite3_reset(card.st);
        sqlite3_bind_int(add_obr.st, 1, ne);
        sqlite3_bind_text(add_obr.st, 2, dt.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(add_obr.st, 3, ind);
        sqlite3_bind_double(add_obr.st, 4, q);
        sqlite3_bind_double(add_obr.st, 5, z);
        sqlite3_bind_double(add_obr.st, 6, sqlite3_column_double(lines_q.st, 3));
        sqlite3_bind_double(add_obr.st, 7, stan);
        sqlite3_step(add_obr.st);
        sqlite3_reset(add_obr.st);
      }
      // Without this the next document's number and date could not be bound.
      sqlite3_reset(lines_q.st);
      ++out.docs;
    }
    exec(db, "COMMIT");
  });
  sqlite3_close(db);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 50000;
  // Rounds down to whole documents but never below one: 50005 lines give 5000 documents, and 5
  // lines still give one document of ten.
  const int docs = std::max(1, lines / kLinesPerDoc);
  const fs::path base =
      fs::temp_directory_path() / ("qel_bench_pw_import_" + std::to_string(getpid()));
  bench::print_peer_line(kCacheKib);
  const Result a = ours(base, docs);
  const Result b = sqlite_side(base / "import.sqlite", docs);
  if (a.secs < 0) {
    std::fprintf(stderr, "the data folders could not be prepared\n");
    return 1;
  }
  std::printf("documents read: ours %d, sqlite %d\n", a.docs, b.docs);
  // The rates use docs * kLinesPerDoc, the lines really imported, and not the number asked for,
  // which may not be a multiple of ten.
  std::printf("import of %d source lines: ours %.0f lines/s, sqlite %.0f lines/s, ratio=%.2f\n",
              docs * kLinesPerDoc, docs * kLinesPerDoc / a.secs, docs * kLinesPerDoc / b.secs,
              b.secs / a.secs);
  fs::remove_all(base);
  return 0;
}
