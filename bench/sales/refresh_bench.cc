// The refresh of a sales document of 500 lines (each line's goods card read,
// the minimum price applied, the VAT totalled, the line rewritten) and the
// colouring pass over the 20 station buttons (each station row read), against
// SQLite doing the same reads and writes in the same run. Prints refreshes
// and passes per second on both sides and ratio=<ours/SQLite> (higher is
// better for us).
//   bench_sales_refresh [LINES] [REFRESHES]
#include <sqlite3.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "sales/register_sales.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "sales/station/stations.h"
#include "shell/lib/register_lib.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

// Both sides run this same number of passes, and main divides it by each elapsed time, so the two
// rates stay comparable. REFRESHES on the command line does not change it.
constexpr int kPasses = 200;

using qel::bench::seconds;

// Elapsed seconds for all repetitions together, not for one. The -1 stands for "not measured": a
// default-built value returned early from ours() is how a failed preparation reaches main, which
// tests refresh for it.
struct Timings {
  double refresh = -1, colours = -1;
};

// Builds the goods cards and the document first and times only the two loops at the end. Every
// early return hands back the untouched Timings, so no partly measured result leaves here.
Timings ours(const fs::path& folder, int lines, int refreshes) {
  if (!bench::fresh_folder(folder)) return {};
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!bench::open_station(cx)) return {};
  shell::lib::register_shell_lib(cx.registry());
  sales::register_sales(cx.registry());
  trade::init_spr(cx);
  sales::declare_fields(cx);
  sales::fset(cx, "pole_akt", Value(1));
  sales::fset(cx, "mr_mins", Value(5));
  sales::fset(cx, "mr_mind", Value(2));
  store::Session& s = *cx.session;
  // Cards are numbered 1 to lines, and document line i below names indeks i, so each line has a
  // card of its own. The values repeat in sqlite_side's cn rows and have to change in both places.
  for (int i = 1; i <= lines; ++i) {
    s.append_blank("CN");
    s.replace("CN", {{"indeks", Value(i)},
                     {"nazwa", Value("Towar " + std::to_string(i))},
                     {"vat", Value(23)},
                     {"waga", Value(0.5)},
                     {"uzup", Value(" A")}});
  }
  if (!sales::open_templates(cx) || !sales::open_stn(cx, 1)) return {};
  sales::bt_new_dok(cx);
  // Two pieces at 100 make 200 net a line, which the check after the first timing relies on. A
  // change of ilosc or cenas here has to be carried into that check and into the fak rows of
  // sqlite_side.
  for (int i = 1; i <= lines; ++i) {
    s.append_blank("FAK");
    s.replace("FAK", {{"indeks", Value(i)},
                      {"ilosc", Value(2)},
                      {"cenas", Value(100)},
                      {"cenar", Value(90)},
                      {"cenaz", Value(80)},
                      {"vat", Value(23)}});
  }
  Timings t;
  t.refresh = seconds([&] {
    for (int r = 0; r < refreshes; ++r) sales::refresh_lines(cx);
  });
  // Guards against timing a refresh that computed something else: 500 lines must total 500 * 2 *
  // 100 = 100000. The amounts are whole numbers, which doubles hold exactly, so a plain comparison
  // will do. A mismatch is reported on stderr and the run goes on.
  if (trade::var_num(cx, "ff_netto") != lines * 2 * 100.0)
    std::fprintf(stderr, "net %.2f\n", trade::var_num(cx, "ff_netto"));
  t.colours = seconds([&] {
    for (int r = 0; r < kPasses; ++r) sales::pole_check(cx);
  });
  return t;
}

Timings sqlite_side(const fs::path& file, int lines, int refreshes) {
  sqlite3* db = bench::open_peer(file, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  exec(db,
       "CREATE TABLE cn(indeks INTEGER PRIMARY KEY, nazwa TEXT, vat INTEGER, waga REAL, uzup "
       "TEXT, status_1 TEXT, marza_2 REAL);"
       "CREATE TABLE fak(lp INTEGER PRIMARY KEY, indeks INTEGER, ilosc REAL, cenas REAL, cenar "
       "REAL, cenaz REAL, vat INTEGER, rabat REAL, rabat_dod REAL, waga REAL, kod TEXT, info_1 "
       "TEXT);"
       "CREATE TABLE stn(typ TEXT, magazyn INTEGER, stanowis INTEGER, plik TEXT, wolne TEXT,"
       " po_rej TEXT, po_dr TEXT, PRIMARY KEY(typ, magazyn, stanowis));");
  // One transaction around the whole filling; without it SQLite would commit after each INSERT and
  // the setup would take far longer. None of this is timed.
  exec(db, "BEGIN");
  // The fak row starts with waga 0 and cenar 90, while its card has 0.5 and the computed price is
  // 100. The first refresh therefore rewrites each line.
  for (int i = 1; i <= lines; ++i) {
    const std::string n = std::to_string(i);
    exec(db, ("INSERT INTO cn VALUES(" + n + ",'Towar " + n +
              "',23,0.5,' A','',0);"
              "INSERT INTO fak VALUES(" +
              n + "," + n + ",2,100,90,80,23,0,0,0,'','');")
                 .c_str());
  }
  for (int st = 1; st <= 20; ++st)
    exec(db,
         ("INSERT INTO stn VALUES('S',1," + std::to_string(st) + ",'000001','T','T','T')").c_str());
  exec(db, "COMMIT");
  // Prepared once, ahead of the timed loops, which then just bind, step and reset. The cost of
  // parsing SQL stays out of the figures.
  sqlite3_stmt *walk, *goods, *write, *row;
  // The loop below reads these columns by position (3 is cenas, 4 is cenaz, 10 is cenar), so a
  // column added in the middle shifts the numbers used there.
  sqlite3_prepare_v2(db,
                     "SELECT lp, indeks, ilosc, cenas, cenaz, vat, waga, kod, rabat, rabat_dod, "
                     "cenar, info_1 FROM fak ORDER BY lp",
                     -1, &walk, nullptr);
  sqlite3_prepare_v2(db, "SELECT vat, waga, uzup, status_1, marza_2 FROM cn WHERE indeks = ?", -1,
                     &goods, nullptr);
  sqlite3_prepare_v2(db,
                     "UPDATE fak SET vat = ?, waga = ?, kod = ?, rabat = 0, rabat_dod = 0, cenar "
                     "= ?, info_1 = ? WHERE lp = ?",
                     -1, &write, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT plik, wolne, po_rej, po_dr FROM stn WHERE typ = 'S' AND "
                     "magazyn = 1 AND stanowis = ?",
                     -1, &row, nullptr);
  Timings t;
  // Each refresh is a transaction of its own, so its rewritten lines share one commit. With 200
  // refreshes the first writes and the other 199 find the lines unchanged and mostly read.
  t.refresh = seconds([&] {
    for (int r = 0; r < refreshes; ++r) {
      exec(db, "BEGIN");
      double net = 0;
      // The UPDATE inside the loop touches the table being walked. It leaves lp alone, and lp is
      // the key the walk is ordered by, so no line moves ahead of the cursor or is met twice.
      while (sqlite3_step(walk) == SQLITE_ROW) {
        const int lp = sqlite3_column_int(walk, 0);
        sqlite3_bind_int(goods, 1, sqlite3_column_int(walk, 1));
        // The card's row stays current until the reset at the bottom of the loop, because vat and
        // waga are read from it both in the comparison and in the write.
        sqlite3_step(goods);
        const double cost = sqlite3_column_double(walk, 4);
        double price = sqlite3_column_double(walk, 3);
        // The floor is cost plus 5 percent: 80 * 1.05 = 84. The price of 100 lies above it, so it
        // stays; a cenas of 82 would be lifted to 84.
        const double min = cost * 1.05;
        if (price < min) price = min;
        net += price * sqlite3_column_double(walk, 2);
        // As ours, a line that would stay as it is is not written again.
        const auto* kod = reinterpret_cast<const char*>(sqlite3_column_text(walk, 7));
        const auto* info = reinterpret_cast<const char*>(sqlite3_column_text(walk, 11));
        // The text pointers are null for an SQL NULL, hence the tests before they are used. A NULL
        // counts as different and leads to a rewrite.
        const bool same = sqlite3_column_int(walk, 5) == sqlite3_column_int(goods, 0) &&
                          sqlite3_column_double(walk, 6) == sqlite3_column_double(goods, 1) &&
                          kod && std::string(kod) == "A" && sqlite3_column_double(walk, 8) == 0 &&
                          sqlite3_column_double(walk, 9) == 0 &&
                          sqlite3_column_double(walk, 10) == price && info && *info == 0;
        if (!same) {
          sqlite3_bind_int(write, 1, sqlite3_column_int(goods, 0));
          sqlite3_bind_double(write, 2, sqlite3_column_double(goods, 1));
          sqlite3_bind_text(write, 3, "A", -1, SQLITE_STATIC);
          sqlite3_bind_double(write, 4, price);
          sqlite3_bind_text(write, 5, "", -1, SQLITE_STATIC);
          sqlite3_bind_int(write, 6, lp);
          sqlite3_step(write);
          // A stepped statement has to be reset before it accepts new bindings, otherwise the
          // binds for the next line would be refused.
          sqlite3_reset(write);
        }
        sqlite3_reset(goods);
      }
      sqlite3_reset(walk);
      exec(db, "COMMIT");
      // Uses the total, so the price arithmetic has a visible effect. A document without lines
      // sums to 0 and ends the whole program here with status 1.
      if (net <= 0) std::exit(1);
    }
  });
  // One pass is 20 lookups by the full primary key, so 200 passes make 4000 steps through the same
  // prepared statement.
  t.colours = seconds([&] {
    for (int r = 0; r < kPasses; ++r)
      for (int st = 1; st <= 20; ++st) {
        sqlite3_bind_int(row, 1, st);
        sqlite3_step(row);
        sqlite3_reset(row);
      }
  });
  // The statements go before the connection, since sqlite3_close refuses to close while one of
  // them is still alive.
  for (sqlite3_stmt* st : {walk, goods, write, row}) sqlite3_finalize(st);
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 500;
  const int refreshes = argc > 2 ? std::atoi(argv[2]) : 200;
  // The process id keeps two runs at the same time out of each other's folder.
  const fs::path base = fs::temp_directory_path() / ("qel_bench_sales_" + std::to_string(getpid()));
  const Timings a = ours(base / "data", lines, refreshes);
  const Timings b = sqlite_side(base / "sales.sqlite", lines, refreshes);
  if (a.refresh < 0) {
    std::fprintf(stderr, "the data folder could not be prepared\n");
    return 1;
  }
  // Both sides did the same number of refreshes, so the ratio of speeds equals the inverted ratio
  // of times: 0.5 s for ours against 1.0 s for SQLite prints 2.00.
  std::printf("refresh of %d lines: ours %.1f/s, sqlite %.1f/s, ratio=%.2f\n", lines,
              refreshes / a.refresh, refreshes / b.refresh, b.refresh / a.refresh);
  std::printf("colouring pass of 20 stations: ours %.1f/s, sqlite %.1f/s, ratio=%.2f\n",
              kPasses / a.colours, kPasses / b.colours, b.colours / a.colours);
  fs::remove_all(base);
  return 0;
}
