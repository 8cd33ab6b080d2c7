// Importing a supplier's price file of format D and one of format C, each of
// ROWS rows, into a goods file of CARDS cards (every third row's code has a
// card), against SQLite doing the same look-ups and writes in the same run:
// per row the list row found by its code or added, its fields written, the
// goods cards of the code found by their producer code and their flag,
// supplier and market code written, and their currency row found by the
// goods index or added. Prints rows per second on both sides and
// ratio=<ours/SQLite> (higher is better for us).
//   bench_prices_import [ROWS] [CARDS]   (default 50000 200000)
#include <sqlite3.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "prices/list_import.h"
#include "prices/price_lists.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

using qel::bench::seconds;

// Gives nine characters, so code_of('D', 42) is "D00000042". The fixed length is what lets
// write_files lay fields out by column, and the leading letter keeps the D, C and X codes apart.
std::string code_of(char kind, int i) {
  char b[24];
  std::snprintf(b, sizeof b, "%c%08d", kind, i);
  return b;
}

// Columns in the list count from 1. Each text overwrites as many blanks as it has characters, so
// the line keeps its width only while the text ends within it; a longer one would lengthen the
// line. For instance "0000001250" at 20 fills columns 20 to 29 and the next field can start at 30.
std::string fixed(size_t width, std::initializer_list<std::pair<size_t, std::string>> at) {
  std::string l(width, ' ');
  for (auto& [pos, t] : at) l.replace(pos - 1, t.size(), t);
  return l;
}

// Writes the two price files with the same number of rows. The streams are binary so that the
// "\r\n" written out below reaches the file unchanged on every platform, and they close on return,
// before the import reads them.
void write_files(const fs::path& src, int rows) {
  fs::create_directories(src);
  std::ofstream d(src / "d.txt", std::ios::binary);
  std::ofstream c(src / "c.bin", std::ios::binary);
  for (int i = 0; i < rows; ++i) {
    d << fixed(195, {{1, "A"},
                     {2, code_of('D', i)},
                     {20, "0000001250"},
                     {30, "1ABCDE"},
                     {53, "07"},
                     {55, "Nazwa"},
                     {186, "0000000400"}})
      << "\r\n";
    c << fixed(268, {{1, code_of('C', i)},
                     {47, "Pompa"},
                     {90, "12,50"},
                     {102, "9ABCD"},
                     {107, "15"},
                     {122, "K"},
                     {267, "A1"}})
      << "\r\n";
  }
}

// Appends the goods cards to the open CN table, stopping at the first failure. Cards go in pairs,
// one D and one C: i = 0 and 1 get number 0, i = 2 and 3 get number 3, and so on.
bool build_goods(Context& cx, int cards) {
  store::Session& s = *cx.session;
  for (int i = 0; i < cards; ++i) {
    // Every third row of each file has a card; the others are goods of other codes.
    std::string code = i % 2 == 0 ? code_of('D', (i / 2) * 3) : code_of('C', (i / 2) * 3);
    // A third of the cards take part in the pairs, the rest get X codes that no row carries. The
    // pairs reach rows below 3 * (cards / 6), so cards must be at least about twice rows for the
    // last rows to find theirs too.
    if (i >= 2 * (cards / 6)) code = code_of('X', i);
    if (!s.append_blank("CN") ||
        !s.replace("CN", {{"indeks", Value(i + 1, 0)}, {"kod_prod", Value(code)}}))
      return false;
  }
  return true;
}

// Returns the seconds spent in the two import_list calls alone, or -1 when the folder, the tables
// or a list could not be opened. Writing the files, building the cards and opening the lists stay
// outside that time.
double ours(const fs::path& folder, int rows, int cards) {
  if (!bench::fresh_folder(folder)) return -1;
  write_files(folder / "SRC", rows);
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  shell::settings::declare_group(cx, shell::settings::groups::kCenZew);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return -1;
  const double built = seconds([&] {
    if (!build_goods(cx, cards)) std::exit(1);
  });
  std::printf("built %d goods cards in %.2f s\n", cards, built);
  cx.vars->set("glob_vat_a", Value(23, 0));
  double took = 0;
  int n = 0;
  // Each format gets a settings slot of its own, 1 for D and 2 for C, and so its own target. The
  // slot's variables are set before list_settings is asked for it.
  for (auto [frm, file] : {std::pair{"D", "d.txt"}, std::pair{"C", "c.bin"}}) {
    ++n;
    const std::string k = std::to_string(n);
    cx.vars->set("cen_frm" + k, Value(frm));
    cx.vars->set("cen_trg" + k, Value("LISTY\\L" + k));
    cx.vars->set("cen_src" + k, Value("SRC"));
    cx.vars->set("cen_plk" + k, Value(file));
    prices::ListSettings l = prices::list_settings(cx, n);
    if (prices::open_list(cx, l) != prices::ListOpen::Opened) return -1;
    double lp = 0;
    took += seconds([&] { lp = prices::import_list(cx, l); });
    std::printf("format %s: %d rows, %.0f cards handled\n", frm, rows, lp);
  }
  return took;
}

// Runs the peer's side and returns the seconds of the row loop alone. Codes come straight from
// code_of and not from the text files, so this time holds no reading or parsing.
double theirs(const fs::path& file, int rows, int cards) {
  sqlite3* db = bench::open_peer(
      file,
      "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
      "CREATE TABLE goods(indeks INTEGER, kod_prod TEXT, uzup TEXT, dostawca INTEGER,"
      " kod_nc TEXT, status_4 TEXT); CREATE INDEX goods_code ON goods(upper(kod_prod));"
      "CREATE TABLE dew(indeks INTEGER, kod_prod TEXT, cenar REAL, cenat REAL, waluta TEXT);"
      "CREATE INDEX dew_ind ON dew(indeks);"
      "CREATE TABLE list(kod_prod TEXT, nazwa TEXT, cena REAL, cena_old REAL, grupa TEXT,"
      " kod TEXT, kod_market TEXT); CREATE INDEX list_code ON list(upper(kod_prod));");
  {
    exec(db, "BEGIN;");
    Stmt add(db, "INSERT INTO goods VALUES(?, ?, '', 0, '', '')");
    for (int i = 0; i < cards; ++i) {
      // Must stay the same formula as in build_goods, otherwise the two sides would match
      // different numbers of cards.
      std::string code = i % 2 == 0 ? code_of('D', (i / 2) * 3) : code_of('C', (i / 2) * 3);
      if (i >= 2 * (cards / 6)) code = code_of('X', i);
      add.bind(1, i + 1).bind(2, code).run();
    }
    exec(db, "COMMIT;");
  }
  // The condition spells upper(kod_prod) exactly as the index does; SQLite uses an index on an
  // expression only when the query has the same expression, and would scan the whole list
  // otherwise.
  Stmt find_row(db, "SELECT rowid, cena FROM list WHERE upper(kod_prod) = upper(?)");
  Stmt add_row(db, "INSERT INTO list(kod_prod) VALUES(?)");
  // SQLite works out the right-hand sides before it assigns, so cena_old receives the price from
  // before this update, and NULL for a row just added.
  Stmt put_row(db,
               "UPDATE list SET nazwa = ?2, cena_old = cena, cena = ?3, grupa = ?4, kod = ?5,"
               " kod_market = ?6 WHERE rowid = ?1");
  Stmt cards_of(db, "SELECT rowid, indeks FROM goods WHERE upper(kod_prod) = upper(?)");
  Stmt put_card(db, "UPDATE goods SET uzup = ?2, dostawca = 0, kod_nc = ?3 WHERE rowid = ?1");
  Stmt find_dew(db, "SELECT rowid FROM dew WHERE indeks = ?");
  Stmt add_dew(db, "INSERT INTO dew(indeks) VALUES(?)");
  Stmt put_dew(db,
               "UPDATE dew SET kod_prod = ?2, cenar = ?3, cenat = ?3, waluta = 'PLN'"
               " WHERE rowid = ?1");
  // Each row its own transaction: every change reaches the file before the
  // next row, as ours do.
  return seconds([&] {
    for (char kind : {'D', 'C'})
      for (int i = 0; i < rows; ++i) {
        const std::string code = code_of(kind, i);
        exec(db, "BEGIN;");
        find_row.bind(1, code);
        double rowid = 0;
        if (find_row.row()) rowid = find_row.col(0);
        // The row id is read before the reset, which ends the result; without the reset the next
        // bind on this statement would be refused.
        find_row.reset();
        // Zero stands for not found, as SQLite numbers the rows of these tables from 1. Each code
        // comes once, so on a new file the lookup misses and the row is added.
        if (!rowid) {
          add_row.bind(1, code).run();
          rowid = static_cast<double>(sqlite3_last_insert_rowid(db));
        }
        put_row.bind(1, rowid)
            .bind(2, "Nazwa")
            .bind(3, 12.5)
            .bind(4, "07")
            .bind(5, "A")
            .bind(6, "1ABCDE")
            .run();
        cards_of.bind(1, code);
        // put_card leaves kod_prod alone, so the index this loop walks does not change under it.
        // Codes are unique among the cards, which means one pass for every third row and none for
        // the others.
        while (cards_of.row()) {
          const double card = cards_of.col(0), ind = cards_of.col(1);
          put_card.bind(1, card).bind(2, " A07 ").bind(3, "1ABCDE").run();
          find_dew.bind(1, ind);
          double d = find_dew.row() ? find_dew.col(0) : 0;
          find_dew.reset();
          if (!d) {
            add_dew.bind(1, ind).run();
            d = static_cast<double>(sqlite3_last_insert_rowid(db));
          }
          put_dew.bind(1, d).bind(2, code).bind(3, 12.5).run();
        }
        cards_of.reset();
        exec(db, "COMMIT;");
      }
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
  const int cards = argc > 2 ? std::atoi(argv[2]) : 200000;
  const fs::path base =
      fs::temp_directory_path() / ("qel_bench_prices_" + std::to_string(getpid()));
  const double a = ours(base / "data", rows, cards);
  if (a < 0) {
    std::fprintf(stderr, "the data folder could not be prepared\n");
    return 1;
  }
  // Runs after ours, which has created the base folder by then; SQLite creates a database file but
  // not its folder.
  const double b = theirs(base / "prices.sqlite", rows, cards);
  const double total = 2.0 * rows;
  std::printf("ours:   %.0f rows/s (%.2f s)\n", total / a, a);
  std::printf("sqlite: %.0f rows/s (%.2f s)\n", total / b, b);
  // Both sides handle the same rows, so the times divided the other way round give the ratio of
  // the rates: 2 s for ours against 5 s for SQLite prints 2.50.
  std::printf("ratio=%.2f\n", b / a);
  fs::remove_all(base);
  return 0;
}
