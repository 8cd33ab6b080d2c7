// Browsing a customer file of 100,000 customers with three sales headers
// each (two of them unpaid), against SQLite doing the same work in the same
// run: every move to the next customer in code order reads the panel and
// rebuilds both document lists (FV_TMP, FN_TMP) from the customer's
// headers; then "szukaj" walks the whole file for a text only the last
// customer's notes hold, SEARCHES times on each side in turn (one walk is
// short enough for a passing load to halve it or double it: the median of
// the walks counts, each printed). Prints moves per second and the search time
// on both sides, and ratio=<ours/SQLite> for each (higher is better for us).
// Both have the same cache budget; a move is one transaction on each side.
//   bench_contractors_browse [CUSTOMERS] [MOVES] [SEARCHES]   (default 100000 20000 5)
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "wide_peer.h"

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

// Our tables' fields, for a peer as wide as ours (wide_peer.h).
struct Layouts {
  store::Structure odb, fakt, kntk, odc, dst;
};

struct Timings {
  double moves = -1, search = -1;
  std::vector<double> searches;  // each walk, in order
};

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

// Ours built and its moves timed; the folder stays open in `fc` for the walks.
Timings ours(const fs::path& folder, int customers, int moves, Layouts& l,
             std::unique_ptr<datagen::FolderContext>& fc) {
  if (!bench::fresh_folder(folder)) return {};
  fc = std::make_unique<datagen::FolderContext>(folder);
  Context& cx = fc->cx;
  const double built = seconds([&] {
    if (!build_files(cx, customers)) std::exit(1);
  });
  std::printf("built %d customers with %d headers each in %.2f s\n", customers, kHeaders, built);
  if (!open_station(cx)) return {};
  store::Session& s = *cx.session;
  const auto layout = [&](const char* alias) {
    store::WorkArea* wa = s.area(alias);
    return wa ? wa->table->fields() : store::Structure{};
  };
  l = {layout("ODB"), layout("FAKT"), layout("KNTK"), layout("ODC"), layout("DST")};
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
  return t;
}

// One "szukaj" from the top; -1 when it does not reach the last customer.
double ours_walk(Context& cx, int customers) {
  contractors::TextSearch search;  // a new search starts at the top
  bool found = false;
  const double took =
      seconds([&] { found = search.press(cx, contractors::Kind::Customers, "szukany-tekst"); });
  return found && trade::num(*cx.session, "ODB", "kod") == customers ? took : -1;
}

// --- SQLite doing the same work

// The panel's fields as ours reads them (panel.cc), those the file has.
std::string panel_columns(const store::Structure& odb) {
  static const char* kRead[] = {
      "nazwa_1",  "nazwa_2",  "nazwa_3",   "nazwa_4", "nazwa",    "regon",  "tel_2",
      "e_mail",   "kraj",     "kod_lit",   "kod_bis", "info",     "strefa", "suma_punkt",
      "prior_1",  "prior_2",  "prior_3",   "zgoda",   "zgoda_2",  "status", "vip",
      "test_2",   "time_rej", "user_rej",  "system",  "data_rej", "user",   "time_upd",
      "user_upd", "data_opr", "system_opr"};
  std::string out = "kod, nip";
  for (const char* n : kRead)
    for (const store::FieldDef& f : odb)
      if (text::lower(f.name) == n) out += std::string(", ") + n;
  return out;
}

// The peer built and its moves timed; the database stays open in `db` for the walks.
Timings sqlite_side(const fs::path& file, const Layouts& l, int customers, int moves,
                    sqlite3*& db_out) {
  sqlite3* db = bench::open_peer(file, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;");
  // Every field of ours a column, each row as wide as our record; the
  // contacts, the central arrears file and the suppliers ours looks in on
  // each move too (empty here, as in ours), by the same keys.
  exec(db, bench::wide_create("odb", l.odb, "kod") + bench::wide_create("fakt", l.fakt) +
               "CREATE INDEX fakt2 ON fakt(odbiorca, data, rok, faktura);" +
               bench::wide_create("kntk", l.kntk) + "CREATE INDEX kntk1 ON kntk(rodzaj, kod);" +
               bench::wide_create("odc", l.odc) + "CREATE INDEX odc1 ON odc(nip);" +
               bench::wide_create("dst", l.dst, "kod") +
               "CREATE TEMP TABLE fv(data INTEGER, dokument TEXT, wartosc REAL, rekord INTEGER);"
               "CREATE TEMP TABLE fn(data INTEGER, dokument TEXT, wartosc REAL, dni INTEGER,"
               " rekord INTEGER);");
  exec(db, "BEGIN");
  {
    bench::WideInsert odb(db, "odb", l.odb), fakt(db, "fakt", l.fakt);
    for (int k = 1; k <= customers; ++k) {
      const std::string nip = std::to_string(5260000000LL + k);
      odb.set("kod", k)
          .set("nazwa", "KLIENT " + std::to_string(k))
          .set("nazwa_1", "Firma handlowa " + std::to_string(k))
          .set("nip", nip)
          .set("nip_0", nip)
          .set("info", notes_of(k, customers))
          .run();
      for (int h = 0; h < kHeaders; ++h)
        fakt.set("odbiorca", k)
            .set("faktura", k * kHeaders + h)
            .set("rok", 24)
            .set("opis", std::string("_01"))
            .set("data", 739000 + h)
            .set("termin", 739014 + h)
            .set("wartosc", 100.0 + h)
            .set("zaplacono", h == 0 ? 100.0 : 0.0)
            .run();
    }
  }
  exec(db, "COMMIT");
  std::printf(
      "row bytes: ours customer %zu, sales header %zu; sqlite customer %.0f, sales header"
      " %.0f%s\n",
      bench::record_bytes(l.odb), bench::record_bytes(l.fakt), bench::peer_row_bytes(db, "odb"),
      bench::peer_row_bytes(db, "fakt"), bench::peer_trims() ? " (texts trimmed)" : "");
  sqlite3_stmt *next, *docs, *add_fv, *add_fn, *contacts, *arrears, *supplier;
  const std::string pick =
      "SELECT " + panel_columns(l.odb) + " FROM odb WHERE kod > ? ORDER BY kod LIMIT 1";
  sqlite3_prepare_v2(db, pick.c_str(), -1, &next, nullptr);
  sqlite3_prepare_v2(
      db,
      "SELECT rowid, data, printf('%5d/%02d/%s', faktura, rok, rtrim(opis)), wartosc - zal_kwt,"
      " zaplacono + doplata, termin FROM fakt WHERE odbiorca = ? ORDER BY data, rok, faktura",
      -1, &docs, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO fv VALUES(?,?,?,?)", -1, &add_fv, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO fn VALUES(?,?,?,?,?)", -1, &add_fn, nullptr);
  sqlite3_prepare_v2(db, "SELECT * FROM kntk WHERE rodzaj = 'O' AND kod = ?", -1, &contacts,
                     nullptr);
  sqlite3_prepare_v2(db, "SELECT * FROM odc WHERE nip = ?", -1, &arrears, nullptr);
  sqlite3_prepare_v2(db, "SELECT kod FROM dst WHERE kod = ?", -1, &supplier, nullptr);
  auto all_of = [](sqlite3_stmt* st) {
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_reset(st);
  };
  Timings t;
  long rows = 0;
  t.moves = seconds([&] {
    int kod = 0;
    for (int i = 0; i < moves; ++i) {
      // One move, one transaction, as ours holds its reads for the move.
      exec(db, "BEGIN");
      sqlite3_bind_int(next, 1, kod);
      if (sqlite3_step(next) != SQLITE_ROW) break;
      kod = sqlite3_column_int(next, 0);
      std::string panel;  // the panel's texts taken out, as ours takes them
      for (int c = 1; c < sqlite3_column_count(next); ++c)
        if (const unsigned char* p = sqlite3_column_text(next, c))
          panel += reinterpret_cast<const char*>(p);
      const std::string nip = reinterpret_cast<const char*>(sqlite3_column_text(next, 1));
      sqlite3_reset(next);
      sqlite3_bind_text(arrears, 1, nip.c_str(), -1, SQLITE_TRANSIENT);
      all_of(arrears);
      sqlite3_bind_int(contacts, 1, kod);
      all_of(contacts);
      sqlite3_bind_int(supplier, 1, kod);
      all_of(supplier);
      exec(db, "DELETE FROM fv; DELETE FROM fn;");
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
  for (sqlite3_stmt* st : {next, docs, add_fv, add_fn, contacts, arrears, supplier})
    sqlite3_finalize(st);
  db_out = db;
  if (rows != static_cast<long>(moves) * 2) return {};
  return t;
}

double sqlite_walk(sqlite3* db, int customers) {
  sqlite3_stmt* find;
  sqlite3_prepare_v2(db,
                     "SELECT kod FROM odb WHERE instr(upper(nazwa || nazwa_1 || nazwa_2 || nazwa_3 "
                     "|| nazwa_4 || info),"
                     " 'SZUKANY-TEKST') > 0 ORDER BY kod LIMIT 1",
                     -1, &find, nullptr);
  int found = 0;
  const double took = seconds([&] {
    if (sqlite3_step(find) == SQLITE_ROW) found = sqlite3_column_int(find, 0);
  });
  sqlite3_finalize(find);
  return found == customers ? took : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int customers = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int moves = argc > 2 ? std::atoi(argv[2]) : 20000;
  const int searches = std::max(1, argc > 3 ? std::atoi(argv[3]) : 5);
  const fs::path work =
      fs::temp_directory_path() / ("qel_bench_contractors_" + std::to_string(getpid()));
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  fs::create_directories(work);
  Layouts l;
  std::unique_ptr<datagen::FolderContext> fc;
  sqlite3* db = nullptr;
  Timings a = ours(work / "folder", customers, moves, l, fc);
  Timings b = a.moves < 0 ? Timings{} : sqlite_side(work / "bench.sqlite", l, customers, moves, db);
  // The walks of the two sides in turn, so that a passing load falls on both.
  for (int i = 0; i < searches && a.moves >= 0 && b.moves >= 0; ++i) {
    a.searches.push_back(ours_walk(fc->cx, customers));
    b.searches.push_back(sqlite_walk(db, customers));
    if (a.searches.back() < 0 || b.searches.back() < 0) a.moves = -1;
  }
  a.search = median_of(a.searches);
  b.search = median_of(b.searches);
  sqlite3_close(db);
  fc.reset();
  fs::remove_all(work);
  if (a.moves < 0 || b.moves < 0) {
    std::fprintf(stderr, "a run failed\n");
    return 1;
  }
  std::printf("moves: ours %.0f/s, sqlite %.0f/s, ratio=%.2f\n", moves / a.moves, moves / b.moves,
              b.moves / a.moves);
  auto walks = [](const std::vector<double>& v) {
    std::string out;
    for (double x : v) {
      char b[32];
      std::snprintf(b, sizeof b, "%s%.3f", out.empty() ? "" : " ", x);
      out += b;
    }
    return out;
  };
  std::printf("szukaj walks: ours %s s, sqlite %s s\n", walks(a.searches).c_str(),
              walks(b.searches).c_str());
  std::printf("szukaj over %d customers (median of %d): ours %.3f s, sqlite %.3f s, ratio=%.2f\n",
              customers, searches, a.search, b.search, b.search / a.search);
  return 0;
}
