// Browsing a customer file of 100,000 customers with three sales headers
// each (two of them unpaid), against SQLite doing the same work in the same
// run: every move to the next customer in code order reads the panel and
// rebuilds both document lists (FV_TMP, FN_TMP) from the customer's
// headers; then "szukaj" walks the whole file for a text only the last
// customer's notes hold. Prints moves per second and the search time on
// both sides, and ratio=<ours/SQLite> for each (higher is better for us). Both
// have the same cache budget; a move is one transaction on each side.
//   bench_contractors_browse [CUSTOMERS] [MOVES]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_kit.h"
#include "contractors/pickers/document_lists.h"
#include "contractors/pickers/panel.h"
#include "contractors/pickers/search.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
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

constexpr int kHeaders = 3;  // per customer

using qel::bench::seconds;

std::string notes_of(int k, int customers) {
  return k == customers ? "klient z notatka SZUKANY-TEKST"
                        : "zwykly klient nr " + std::to_string(k);
}

using qel::bench::fill;

bool build_files(Context& cx, int customers) {
  store::Session& s = *cx.session;
  auto add = [&](const trade::Fields& f) { return bench::add_row(s, f); };
  const Date day = *Date::from_ymd(2024, 3, 5);
  return fill(s, cx.data_dir() / "ODBIORCY.DBF",
              [&] {
                for (int k = 1; k <= customers; ++k)
                  if (!add({{"kod", Value(k)},
                            {"nazwa", Value("KLIENT " + std::to_string(k))},
                            {"nazwa_1", Value("Firma handlowa " + std::to_string(k))},
                            {"nip", Value(std::to_string(5260000000LL + k))},
                            {"nip_0", Value(std::to_string(5260000000LL + k))},
                            {"info", Value(notes_of(k, customers))}}))
                    return false;
                return true;
              }) &&
         fill(s, cx.data_dir() / "FAKTURY.DBF", [&] {
           for (int k = 1; k <= customers; ++k)
             for (int h = 0; h < kHeaders; ++h)
               if (!add({{"odbiorca", Value(k)},
                         {"faktura", Value(k * kHeaders + h)},
                         {"rok", Value(24)},
                         {"opis", Value("_01")},
                         {"data", Value(day.plus_days(h))},
                         {"termin", Value(day.plus_days(h + 14))},
                         {"wartosc", Value(100.0 + h)},
                         {"zaplacono", Value(h == 0 ? 100.0 : 0.0)}}))
                 return false;
           return true;
         });
}

bool open_station(Context& cx) {
  if (!bench::open_station(cx)) return false;
  shell::lib::register_shell_lib(cx.registry());
  return true;
}

struct Timings {
  double moves = -1, search = -1;
};

Timings ours(const fs::path& folder, int customers, int moves) {
  if (!bench::fresh_folder(folder)) return {};
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    if (!build_files(cx, customers)) std::exit(1);
  });
  std::printf("built %d customers with %d headers each in %.2f s\n", customers, kHeaders, built);
  if (!open_station(cx)) return {};
  store::Session& s = *cx.session;
  contractors::make_document_lists(cx);
  s.set_order(*s.area("ODB"), 1);
  s.go_top("ODB");
  Timings t;
  size_t rows = 0;
  t.moves = seconds([&] {
    for (int i = 0; i < moves && !s.eof("ODB"); ++i, s.skip(1, "ODB")) {
      contractors::read_move(cx, contractors::Kind::Customers, true);
      rows += s.reccount(contractors::kUnpaid);
    }
  });
  if (rows != static_cast<size_t>(moves) * 2) std::fprintf(stderr, "unpaid rows %zu\n", rows);
  contractors::TextSearch search;
  bool found = false;
  t.search =
      seconds([&] { found = search.press(cx, contractors::Kind::Customers, "szukany-tekst"); });
  if (!found || trade::num(s, "ODB", "kod") != customers) return {};
  return t;
}

// --- SQLite doing the same work

Timings sqlite_side(const fs::path& file, long cache_kib, int customers, int moves) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(cache_kib) + ";");
  bench::map_peer(db);
  exec(db,
       "CREATE TABLE odb(kod INTEGER PRIMARY KEY, nazwa TEXT, nazwa_1 TEXT, nazwa_2 TEXT, nazwa_3 "
       "TEXT,"
       " nazwa_4 TEXT, nip TEXT, info TEXT);"
       "CREATE TABLE fakt(odbiorca INTEGER, data INTEGER, rok INTEGER, faktura INTEGER, opis TEXT,"
       " wartosc REAL, zal_kwt REAL, zaplacono REAL, doplata REAL, termin INTEGER);"
       "CREATE INDEX fakt2 ON fakt(odbiorca, data, rok, faktura);"
       "CREATE TEMP TABLE fv(data INTEGER, dokument TEXT, wartosc REAL, rekord INTEGER);"
       "CREATE TEMP TABLE fn(data INTEGER, dokument TEXT, wartosc REAL, dni INTEGER, rekord "
       "INTEGER);");
  exec(db, "BEGIN");
  sqlite3_stmt *ins_odb, *ins_fakt;
  sqlite3_prepare_v2(db, "INSERT INTO odb VALUES(?,?,?,'','','',?,?)", -1, &ins_odb, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO fakt VALUES(?,?,24,?,'_01',?,0,?,0,?)", -1, &ins_fakt,
                     nullptr);
  for (int k = 1; k <= customers; ++k) {
    const std::string n = "KLIENT " + std::to_string(k), n1 = "Firma handlowa " + std::to_string(k),
                      nip = std::to_string(5260000000LL + k), info = notes_of(k, customers);
    sqlite3_bind_int(ins_odb, 1, k);
    sqlite3_bind_text(ins_odb, 2, n.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins_odb, 3, n1.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins_odb, 4, nip.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins_odb, 5, info.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(ins_odb);
    sqlite3_reset(ins_odb);
    for (int h = 0; h < kHeaders; ++h) {
      sqlite3_bind_int(ins_fakt, 1, k);
      sqlite3_bind_int(ins_fakt, 2, 739000 + h);
      sqlite3_bind_int(ins_fakt, 3, k * kHeaders + h);
      sqlite3_bind_double(ins_fakt, 4, 100.0 + h);
      sqlite3_bind_double(ins_fakt, 5, h == 0 ? 100.0 : 0.0);
      sqlite3_bind_int(ins_fakt, 6, 739014 + h);
      sqlite3_step(ins_fakt);
      sqlite3_reset(ins_fakt);
    }
  }
  sqlite3_finalize(ins_odb);
  sqlite3_finalize(ins_fakt);
  exec(db, "COMMIT");
  sqlite3_stmt *next, *docs, *add_fv, *add_fn;
  sqlite3_prepare_v2(db,
                     "SELECT kod, nazwa, nazwa_1, nazwa_2, nazwa_3, nazwa_4, nip, info FROM odb "
                     "WHERE kod > ? ORDER BY kod LIMIT 1",
                     -1, &next, nullptr);
  sqlite3_prepare_v2(
      db,
      "SELECT rowid, data, printf('%5d/%02d/%s', faktura, rok, opis), wartosc - zal_kwt,"
      " zaplacono + doplata, termin FROM fakt WHERE odbiorca = ? ORDER BY data, rok, faktura",
      -1, &docs, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO fv VALUES(?,?,?,?)", -1, &add_fv, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO fn VALUES(?,?,?,?,?)", -1, &add_fn, nullptr);
  Timings t;
  long rows = 0;
  t.moves = seconds([&] {
    int kod = 0;
    for (int i = 0; i < moves; ++i) {
      sqlite3_bind_int(next, 1, kod);
      if (sqlite3_step(next) != SQLITE_ROW) break;
      kod = sqlite3_column_int(next, 0);
      sqlite3_reset(next);
      // One move, one transaction, as ours holds its reads for the move.
      exec(db, "BEGIN; DELETE FROM fv; DELETE FROM fn;");
      sqlite3_bind_int(docs, 1, kod);
      while (sqlite3_step(docs) == SQLITE_ROW) {
        const double value = sqlite3_column_double(docs, 3), paid = sqlite3_column_double(docs, 4);
        sqlite3_bind_int(add_fv, 1, sqlite3_column_int(docs, 1));
        sqlite3_bind_text(add_fv, 2, reinterpret_cast<const char*>(sqlite3_column_text(docs, 2)),
                          -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(add_fv, 3, value);
        sqlite3_bind_int(add_fv, 4, sqlite3_column_int(docs, 0));
        sqlite3_step(add_fv);
        sqlite3_reset(add_fv);
        if (value == paid) continue;
        sqlite3_bind_int(add_fn, 1, sqlite3_column_int(docs, 1));
        sqlite3_bind_text(add_fn, 2, reinterpret_cast<const char*>(sqlite3_column_text(docs, 2)),
                          -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(add_fn, 3, value - paid);
        sqlite3_bind_int(add_fn, 4, 739005 - sqlite3_column_int(docs, 5));
        sqlite3_bind_int(add_fn, 5, sqlite3_column_int(docs, 0));
        sqlite3_step(add_fn);
        sqlite3_reset(add_fn);
        ++rows;
      }
      sqlite3_reset(docs);
      exec(db, "COMMIT");
    }
  });
  sqlite3_stmt* find;
  sqlite3_prepare_v2(db,
                     "SELECT kod FROM odb WHERE instr(upper(nazwa || nazwa_1 || nazwa_2 || nazwa_3 "
                     "|| nazwa_4 || info),"
                     " 'SZUKANY-TEKST') > 0 ORDER BY kod LIMIT 1",
                     -1, &find, nullptr);
  int found = 0;
  t.search = seconds([&] {
    if (sqlite3_step(find) == SQLITE_ROW) found = sqlite3_column_int(find, 0);
  });
  for (sqlite3_stmt* st : {next, docs, add_fv, add_fn, find}) sqlite3_finalize(st);
  sqlite3_close(db);
  if (found != customers || rows != static_cast<long>(moves) * 2) return {};
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int customers = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int moves = argc > 2 ? std::atoi(argv[2]) : 20000;
  const fs::path work = fs::temp_directory_path() / "qel_bench_contractors";
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  fs::create_directories(work);
  const Timings a = ours(work / "folder", customers, moves);
  const Timings b = sqlite_side(work / "bench.sqlite", cache_kib, customers, moves);
  fs::remove_all(work);
  if (a.moves < 0 || b.moves < 0) {
    std::fprintf(stderr, "a run failed\n");
    return 1;
  }
  std::printf("moves: ours %.0f/s, sqlite %.0f/s, ratio=%.2f\n", moves / a.moves, moves / b.moves,
              b.moves / a.moves);
  std::printf("szukaj over %d customers: ours %.3f s, sqlite %.3f s, ratio=%.2f\n", customers,
              a.search, b.search, b.search / a.search);
  return 0;
}
