// The work-order print lines of one large order: an order of OPS operation
// lines and PARTS reserved parts among REZ reservation lines of other
// orders, its line cursor built (catalogue texts, minutes from the time
// records, the parts' goods cards read and their cenar rewritten), against
// SQLite doing the same seeks and writes in the same run, with the same
// cache budget; neither side forces its writes to disk. Prints the times
// and ratio=<SQLite/ours> (higher is better for us).
//   bench_print_lines [REZ] [OPS] [PARTS]   (default 100000 300 600)
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "service/tables/car_service_tables.h"
#include "service/workshop/labour_rates.h"
#include "service/workshop/print_lines.h"
#include "service/workshop/workshop_tables.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using bench::add_row;
using bench::exec;
using bench::fill;
using bench::seconds;

constexpr int kGoods = 5000;
// Size of the operations catalogue and the modulus in code(), so each code that function makes has
// a catalogue entry.
constexpr int kOperations = 2000;
// The key of the measured order. The SQLite statements spell it out as 77 and 123456, so both
// places change together.
constexpr double kPoz = 77, kZlec = 123456;

const long kCacheKib = bench::cache_kib();

std::string code(int k) {
  return "OP" + std::to_string(k % kOperations);
}

// Creates the service tables, then fills five tables in a chain of &&, so the first failure skips
// the rest and comes back as false. The SQLite tables are filled from the same formulas in
// sqlite_build.
bool build(Context& cx, int rez, int ops, int parts) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  const fs::path vud = dir / "vud";
  if (!service::make_car_service_database(cx, vud) || !service::make_workshop_tables(cx, vud))
    return false;
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                // Each tenth card gets status V. The pricing in theirs() tests that mark and gives
                // such goods no discount.
                for (int g = 1; g <= kGoods; ++g)
                  if (!add_row(s, {{"indeks", Value(g, 0)},
                                   {"nazwa", Value("Część " + std::to_string(g))},
                                   {"vat", Value(23)},
                                   {"status_1", Value(g % 10 ? "" : "V")}}))
                    return false;
                return true;
              }) &&
         fill(s, vud / "OPER.DBF",
              [&] {
                // Starts at 0 because code() yields OP0 to OP1999; a count from 1 would still
                // cover them, but the texts would no longer run with the codes.
                for (int k = 0; k < kOperations; ++k)
                  if (!add_row(s, {{"kod", Value(code(k))},
                                   {"opis_1", Value("Operacja " + std::to_string(k))}}))
                    return false;
                return true;
              }) &&
         fill(s, vud / "ZLO.DBF",
              [&] {
                // Stepping by 7 spreads the lookups over the catalogue instead of reading
                // neighbours. As 7 and 2000 share no factor, codes do not repeat within the first
                // 2000 lines.
                for (int k = 1; k <= ops; ++k)
                  if (!add_row(s, {{"pozycja", Value(kPoz, 0)},
                                   {"zlecenie", Value(kZlec, 0)},
                                   {"lp", Value(k)},
                                   {"kod", Value(code(k * 7))},
                                   {"jednostki", Value(1.5, 2)},
                                   {"stawka", Value(k % 3 ? "3" : "Z")},
                                   {"rabat", Value(5.0, 1)},
                                   {"jedn_miary", Value("h")},
                                   {"ssl", Value(k % 4 ? "A" : "B")}}))
                    return false;
                return true;
              }) &&
         fill(s, vud / "LISTA_ZL.DBF",
              [&] {
                // The operation number runs from 1 to 99 and wraps, each record being 45 minutes.
                // With 300 records, operation 1 gets k = 99, 198 and 297, or 135 minutes, while
                // operation 2 gets four records, or 180.
                for (int k = 1; k <= ops; ++k)
                  if (!add_row(s, {{"zlecenie", Value(kZlec, 0)},
                                   {"czynnosc", Value(k % 99 + 1)},
                                   {"dnia", Value(*Date::from_ymd(2026, 3, 2))},
                                   {"start", Value("08:00")},
                                   {"stop", Value("08:45")},
                                   {"mechanik", Value(5)}}))
                    return false;
                return true;
              }) &&
         fill(s, vud / "REZERW.DBF", [&] {
           for (int k = 1; k <= rez; ++k) {
             // Spreads the order's parts evenly among the others. With 100000 and 600 the step is
             // 166, so k = 166, 332 and so on up to 99600 are picked; the second condition drops
             // 99766, which would be the 601st.
             const bool ours = k % (rez / parts) == 0 && k / (rez / parts) <= parts;
             // Other orders get pozycja 1000 to 5999 and zlecenie 1 to 90000, so none can collide
             // with 77 and 123456. No cenar is given, which leaves it for the first rebuild to
             // fill.
             if (!add_row(s, {{"pozycja", Value(ours ? kPoz : k % 5000 + 1000, 0)},
                              {"zlecenie", Value(ours ? kZlec : k % 90000 + 1, 0)},
                              {"indeks", Value(k % kGoods + 1, 0)},
                              {"magazyn", Value(1)},
                              {"ilosc", Value(1.0, 3)},
                              {"cenas", Value(100.0, 2)},
                              {"rabat", Value(10.0, 1)},
                              {"rabat_dod", Value(5.0, 1)}}))
               return false;
           }
           return true;
         });
}

// --- SQLite doing the same

sqlite3* sqlite_build(const fs::path& file, int rez, int ops, int parts) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // The indexes zlo1 and rez1 begin with the order's key and continue in the sequence the queries
  // sort by, so SQLite can seek to the order and read its lines without sorting. The closing BEGIN
  // puts the filling into one transaction.
  exec(db,
       "CREATE TABLE cn(indeks INTEGER PRIMARY KEY, nazwa TEXT, kod_prod TEXT, vat INTEGER,"
       " status_1 TEXT);"
       "CREATE TABLE oper(kod TEXT, opis_1 TEXT, opis_2 TEXT); CREATE INDEX oper1 ON oper(kod);"
       "CREATE TABLE zlo(id INTEGER PRIMARY KEY, pozycja INTEGER, zlecenie INTEGER, lp INTEGER,"
       " kod TEXT, jednostki REAL, stawka TEXT, rabat REAL, rabat_dod REAL, wskaznik REAL,"
       " jedn_miary TEXT, ssl TEXT);"
       "CREATE INDEX zlo1 ON zlo(pozycja, zlecenie, lp);"
       "CREATE TABLE lista_zl(zlecenie INTEGER, czynnosc INTEGER, dnia TEXT, start TEXT,"
       " stop TEXT, mechanik INTEGER); CREATE INDEX lzl1 ON lista_zl(zlecenie, dnia);"
       "CREATE TABLE rez(id INTEGER PRIMARY KEY, pozycja INTEGER, zlecenie INTEGER,"
       " indeks INTEGER, magazyn INTEGER, ilosc REAL, cenas REAL, cenar REAL, rabat REAL,"
       " rabat_dod REAL, ssl TEXT);"
       "CREATE INDEX rez1 ON rez(pozycja, zlecenie, indeks, magazyn);"
       "CREATE TABLE robd(typ_rek TEXT, rekord INTEGER, licz_porz INTEGER, kod TEXT,"
       " opis_1 TEXT, indeks INTEGER, vat INTEGER, ilosc REAL, cenas REAL, cenar REAL,"
       " wartosc REAL, czas_real REAL, blok_r TEXT, ssl TEXT);"
       "CREATE INDEX rbd1 ON robd(ssl, licz_porz);"
       "BEGIN;");
  for (int g = 1; g <= kGoods; ++g)
    exec(db, "INSERT INTO cn VALUES(" + std::to_string(g) + ",'Część " + std::to_string(g) +
                 "','',23,'" + (g % 10 ? "" : "V") + "')");
  for (int k = 0; k < kOperations; ++k)
    exec(db, "INSERT INTO oper VALUES('" + code(k) + "','Operacja " + std::to_string(k) + "','')");
  // One operation line and one time record per k, with the values that build writes into ZLO and
  // LISTA_ZL.
  for (int k = 1; k <= ops; ++k) {
    exec(db,
         "INSERT INTO zlo(pozycja,zlecenie,lp,kod,jednostki,stawka,rabat,rabat_dod,wskaznik,"
         "jedn_miary,ssl) VALUES(77,123456," +
             std::to_string(k) + ",'" + code(k * 7) + "',1.5,'" + (k % 3 ? "3" : "Z") +
             "',5,0,0,'h','" + (k % 4 ? "A" : "B") + "')");
    exec(db, "INSERT INTO lista_zl VALUES(123456," + std::to_string(k % 99 + 1) +
                 ",'20260302','08:00','08:45',5)");
  }
  // The choice of the order's rows must stay identical to the one in build, or the two sides would
  // read different parts. cenar starts at 0, so the first run has prices to write.
  for (int k = 1; k <= rez; ++k) {
    const bool ours = k % (rez / parts) == 0 && k / (rez / parts) <= parts;
    exec(db,
         "INSERT INTO rez(pozycja,zlecenie,indeks,magazyn,ilosc,cenas,cenar,rabat,rabat_dod,"
         "ssl) VALUES(" +
             std::to_string(ours ? 77 : k % 5000 + 1000) + "," +
             std::to_string(ours ? 123456 : k % 90000 + 1) + "," + std::to_string(k % kGoods + 1) +
             ",1,1,100,0,10,5,'')");
  }
  exec(db, "COMMIT;");
  return db;
}

// Minutes between two HH:MM texts: 08:00 is 28800 s and 08:45 is 31500 s, giving 2700 / 60 = 45. A
// stop before the start counts as 0, not as a negative time.
double minutes(const char* a, const char* b) {
  auto sec = [](const char* t) {
    int h = 0, m = 0;
    std::sscanf(t, "%d:%d", &h, &m);
    return h * 3600 + m * 60;
  };
  const int x = sec(a), y = sec(b);
  return y < x ? 0 : (y - x) / 60.0;
}

// Fills robd for the order, first the operations and then the parts, and returns the seconds
// taken. The row count goes out through rows. Statements are prepared before the clock starts, so
// parsing is not counted.
double theirs(sqlite3* db, double rate, int& rows) {
  bench::Stmt ops(db,
                  "SELECT id, kod, jednostki, stawka, rabat, rabat_dod, ssl FROM zlo WHERE"
                  " pozycja = 77 AND zlecenie = 123456 ORDER BY pozycja, zlecenie, lp");
  bench::Stmt oper(db, "SELECT opis_1, opis_2 FROM oper WHERE kod = ?");
  bench::Stmt times(db,
                    "SELECT czynnosc, start, stop FROM lista_zl WHERE zlecenie = 123456 ORDER BY"
                    " zlecenie, dnia");
  bench::Stmt parts(db,
                    "SELECT id, indeks, ilosc, cenas, cenar, rabat, rabat_dod, ssl FROM rez WHERE"
                    " pozycja = 77 AND zlecenie = 123456 ORDER BY pozycja, zlecenie, indeks,"
                    " magazyn");
  bench::Stmt goods(db, "SELECT nazwa, vat, status_1 FROM cn WHERE indeks = ?");
  bench::Stmt cenar(db, "UPDATE rez SET cenar = ? WHERE id = ?");
  bench::Stmt ins(db,
                  "INSERT INTO robd(typ_rek, rekord, licz_porz, kod, opis_1, indeks, vat, ilosc,"
                  " cenas, cenar, wartosc, czas_real, blok_r, ssl) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,"
                  "?,?)");
  rows = 0;
  return seconds([&] {
    // Clears the rows of the previous run so that a second call does not add to them. The cenar
    // values written to rez stay, and that is what makes the second run cheaper.
    exec(db, "DELETE FROM robd");
    // The time records are read once and summed per operation, so the loop over the lines needs no
    // query for them. Operation numbers 1 to 99 are their own slots; the remainder keeps larger
    // ones inside the vector.
    std::vector<double> worked(100, 0);
    while (sqlite3_step(times.st) == SQLITE_ROW)
      worked[sqlite3_column_int(times.st, 0) % 100] +=
          minutes(reinterpret_cast<const char*>(sqlite3_column_text(times.st, 1)),
                  reinterpret_cast<const char*>(sqlite3_column_text(times.st, 2)));
    int lp = 0;
    while (sqlite3_step(ops.st) == SQLITE_ROW) {
      // The running number doubles as the operation number under which the worked minutes were
      // summed.
      ++lp;
      const std::string kod = reinterpret_cast<const char*>(sqlite3_column_text(ops.st, 1));
      std::string opis;
      oper.bind(1, kod);
      // A code without a catalogue entry leaves the description empty and the line is still
      // written. The reset afterwards frees the statement for the next code.
      if (sqlite3_step(oper.st) == SQLITE_ROW)
        opis = reinterpret_cast<const char*>(sqlite3_column_text(oper.st, 0));
      sqlite3_reset(oper.st);
      const double q = sqlite3_column_double(ops.st, 2);
      // The two discounts are added, not applied one after the other. Multiplying by 100 less the
      // discount and dividing after rounding gives two decimals: 120 * 95 = 11400, so 114.00.
      const double r = std::round(rate * (100 - sqlite3_column_double(ops.st, 4) -
                                          sqlite3_column_double(ops.st, 5))) /
                       100;
      ins.bind(1, std::string("1")).bind(2, sqlite3_column_double(ops.st, 0)).bind(3, lp);
      ins.bind(4, kod).bind(5, opis).bind(6, 0.0).bind(7, 23.0).bind(8, q).bind(9, rate);
      ins.bind(10, r).bind(11, std::round(q * r * 100) / 100).bind(12, lp < 100 ? worked[lp] : 0);
      ins.bind(13, std::string())
          .bind(14, std::string(reinterpret_cast<const char*>(sqlite3_column_text(ops.st, 6))));
      sqlite3_step(ins.st);
      sqlite3_reset(ins.st);
      ++rows;
    }
    // cenar is updated in the table this statement is reading. The column is in neither the
    // condition nor the index rez1, so the rewrite cannot move a row within the walk.
    while (sqlite3_step(parts.st) == SQLITE_ROW) {
      const double id = sqlite3_column_double(parts.st, 0),
                   ind = sqlite3_column_double(parts.st, 1);
      goods.bind(1, ind);
      std::string name, blok = "N";
      double vat = 0, cr = sqlite3_column_double(parts.st, 4);
      const double cs = sqlite3_column_double(parts.st, 3);
      bool v = false;
      // A part whose goods card is missing keeps an empty name, VAT 0 and no V mark, and is
      // printed all the same.
      if (sqlite3_step(goods.st) == SQLITE_ROW) {
        name = reinterpret_cast<const char*>(sqlite3_column_text(goods.st, 0));
        vat = sqlite3_column_double(goods.st, 1);
        v = std::string(reinterpret_cast<const char*>(sqlite3_column_text(goods.st, 2))) == "V";
      }
      sqlite3_reset(goods.st);
      // A part with no cenas keeps its stored cenar and the mark N. Otherwise V goods take cenas
      // whole with the mark T, and the rest are discounted: 100 * (100 - 10 - 5) = 8500, so 85.00.
      if (cs != 0) {
        blok = v ? "T" : "N";
        const double n = v ? cs
                           : std::round(cs * (100 - sqlite3_column_double(parts.st, 5) -
                                              sqlite3_column_double(parts.st, 6))) /
                                 100;
        // Writes when the price has changed. On the first run 85 differs from the stored 0; on the
        // second the same arithmetic gives the same double, so nothing is written.
        if (n != cr) {
          cenar.bind(1, n).bind(2, id);
          sqlite3_step(cenar.st);
          sqlite3_reset(cenar.st);
        }
        cr = n;
      }
      const double q = sqlite3_column_double(parts.st, 2);
      // Type 3 marks a part. It carries the id of its reservation line, and its licz_porz is 0,
      // unlike the operations, which count from 1.
      ins.bind(1, std::string("3")).bind(2, id).bind(3, 0.0).bind(4, std::string());
      ins.bind(5, name).bind(6, ind).bind(7, vat).bind(8, q).bind(9, cs).bind(10, cr);
      ins.bind(11, std::round(q * cr * 100) / 100).bind(12, 0.0).bind(13, blok);
      ins.bind(14, std::string());
      sqlite3_step(ins.st);
      sqlite3_reset(ins.st);
      ++rows;
    }
    // Pads the operations to 16 lines with blank rows: an order of 10 gets 6 more, one of 16 or
    // above gets none. These rows are not counted in rows.
    for (int i = lp; i < 16; ++i) exec(db, "INSERT INTO robd(licz_porz) VALUES(0)");
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int rez = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int ops = argc > 2 ? std::atoi(argv[2]) : 300;
  // At least one part, as build and sqlite_build both divide rez by this number.
  const int parts = std::max(1, argc > 3 ? std::atoi(argv[3]) : 600);
  bench::print_peer_line(kCacheKib);
  const fs::path folder =
      fs::temp_directory_path() / ("qel-bench-print-lines-" + std::to_string(getpid()));
  if (!bench::fresh_folder(folder)) return 1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    if (!build(cx, rez, ops, parts)) std::exit(1);
  });
  std::printf("built %d reservation lines, an order of %d operations and %d parts in %.1f s\n", rez,
              ops, parts, built);
  if (!bench::open_station(cx)) return 1;
  // The service database is opened first, then the workshop tables from the same vud folder that
  // build filled.
  if (!data::open_vud(cx, "vud") || !service::open_workshop_tables(cx, cx.data_dir() / "vud"))
    return 1;
  service::read_rates(cx);
  // The hourly rate of 120 is handed to theirs() as its rate argument below; the two must be equal
  // for the same prices to come out.
  cx.vars->set("wskc_3", Value(120.0, 2));
  cx.vars->set("glob_st_k", Value("3"));
  // The cursor table has to exist before it is rebuilt. Creating it is not part of the measured
  // time.
  if (!service::create_robd(cx)) return 1;
  int lines = 0;
  // The same rebuild twice: the first meets parts without a cenar and has to write the prices, the
  // second finds them in place. The difference shows what the writing costs.
  const double first = seconds([&] { lines = service::rebuild_robd(cx, kPoz, kZlec); });
  const double again = seconds([&] { service::rebuild_robd(cx, kPoz, kZlec); });
  const uint32_t robd = cx.session->reccount("ROBD");
  std::printf("ours print lines: %d work lines, %u rows, %.3f s (prices rewritten), %.3f s again\n",
              lines, robd, first, again);

  sqlite3* db = sqlite_build(folder / "bench.sqlite", rez, ops, parts);
  int rows = 0;
  // The order of these two calls matters, since the second depends on the prices the first has
  // stored. They pair with first and again on our side.
  const double t1 = theirs(db, 120, rows);
  const double t2 = theirs(db, 120, rows);
  std::printf("sqlite print lines: %d rows, %.3f s (prices rewritten), %.3f s again\n", rows, t1,
              t2);
  sqlite3_close(db);
  // Like is divided by like, the writing run by the writing run and the repeat by the repeat. The
  // floor of a microsecond prevents a division by zero on very small orders.
  std::printf("ratio first=%.2f again=%.2f\n", t1 / std::max(first, 1e-6),
              t2 / std::max(again, 1e-6));
  fs::remove_all(folder);
  return 0;
}
