// A contractor's receivables over INVOICES invoices in each system (pok_roz's
// reading: the documents, their rests and the monthly sales) and the loyalty
// parts-list import of ROWS rows matched against the goods, against SQLite
// doing the same work in the same run with the same cache budget. Neither
// side forces its writes to disk. Prints the times and ratio=<SQLite/ours>
// (higher is better for us).
//   bench_coop [INVOICES] [ROWS]   (default 50000 100000)
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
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
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "service/loyalty/loyalty_tiers.h"
#include "service/receivables/fuller_siblings.h"
#include "service/receivables/receivables.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using bench::exec;
using bench::fill;
using bench::seconds;

// Size of the price list on both sides, and also the modulus that keeps the part codes of the
// import list within it.
constexpr int kGoods = 20000;
// The payer whose documents are read. The SQLite side writes the same number as a literal 55, in
// its queries and in its own payer function, so a change here must be made there too.
constexpr double kCustomer = 55;

const long kCacheKib = bench::cache_kib();

// Document k falls k days after 1 January 2023 and wraps after 1200: k = 1199 gives 14 April 2026,
// k = 1200 is 1 January 2023 again. Documents 1200 apart thus share a date.
Date day_of(int k) {
  return Date::from_ymd(2023, 1, 1)->plus_days(k % 1200);
}

bool add(store::Session& s, const trade::Fields& f) {
  return bench::add_row(s, f);
}

// Fills the price list, the invoices of both systems and the import list, and returns false at the
// first row or table refused. sqlite_build repeats the same formulas over k, so the two have to be
// kept in step.
bool build(Context& cx, int invoices, int rows) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  if (!fill(s, dir / "CENNIK.DBF", [&] {
        for (int g = 1; g <= kGoods; ++g)
          if (!add(s, {{"indeks", Value(g, 0)}, {"kod_prod", Value(bench::code_of(g))}}))
            return false;
        return true;
      }))
    return false;
  // Half the documents are the contractor's, the rest of others around him.
  auto payer = [](int k) { return k % 2 ? kCustomer : 40 + k % 30; };
  // Odd k goes to the contractor. Even k gives 40 + k % 30, which is an even number from 40 to 68
  // and so never 55: k = 2 gives 42. Exactly half of the 2 * invoices documents are his.
  if (!fill(s, dir / "FAKTURY.DBF", [&] {
        // Each third document is left unpaid, k = 3 being the contractor's first. The invoice
        // numbers wrap to stay within five and six digits, so k = 99999 gets faktura 0 and k =
        // 100000 gets 1.
        for (int k = 1; k <= 2 * invoices; ++k)
          if (!add(s, {{"platnik", Value(payer(k), 0)},
                       {"faktura", Value(k % 99999, 0)},
                       {"rok", Value(26)},
                       {"data", Value(day_of(k))},
                       {"termin", Value(day_of(k).plus_days(14))},
                       {"wartosc", Value(123.0, 3)},
                       {"vat", Value(23.0, 3)},
                       {"zaplacono", Value(k % 3 ? 123.0 : 0.0, 3)},
                       {"magazyn", Value(1)},
                       {"num_ewid", Value(k % 999999, 0)}}))
            return false;
        return true;
      }))
    return false;
  const fs::path vud = dir / "vud";
  if (!service::testing::make_fuller_car_service_database(vud)) return false;
  // The database must have been made just before, as this fills its own FAKTURY, where the payer
  // is called nabywca. Unpaid here are the k divisible by 4; those are even, so the contractor's
  // documents are all paid.
  if (!fill(s, vud / "FAKTURY.DBF", [&] {
        for (int k = 1; k <= 2 * invoices; ++k)
          if (!add(s, {{"nabywca", Value(payer(k), 0)},
                       {"rodzaj", Value(k % 5 ? "V" : "R")},
                       {"faktura", Value(k % 99999, 0)},
                       {"rok", Value(26)},
                       {"data", Value(day_of(k))},
                       {"wartosc", Value(50.0, 3)},
                       {"vat", Value(9.35, 3)},
                       {"zaplacono", Value(k % 4 ? 50.0 : 0.0, 3)},
                       {"num_ewid", Value(k % 999999, 0)}}))
            return false;
        return true;
      }))
    return false;
  fs::create_directories(dir / "import");
  // A separate context and session create the list in the import folder, which leaves the data
  // folder and the tables of the main session as they are.
  Context c;
  c.set_data_dir(dir / "import");
  store::Session t(c);
  if (!t.create(dir / "import" / "QX_PAR.DBF", {{"PARTNR", 'C', 18}, {"SERVTYPE", 'C', 4}}, "QX"))
    return false;
  for (int k = 1; k <= rows; ++k) {
    // Three rows in four carry the code of a goods card and the fourth an X with its row number: k
    // = 1 gives the code of card 2, k = 4 gives X4. The + 1 keeps the card number between 1 and
    // kGoods.
    const std::string part = k % 4 ? bench::code_of(k % kGoods + 1) : "X" + std::to_string(k);
    if (!t.append_blank("QX") ||
        !t.replace("QX",
                   {{"partnr", Value(part)}, {"servtype", Value("K" + std::to_string(k % 7))}}))
      return false;
  }
  // The list is finished and closed here, because the import is later given just the folder's path
  // and opens it on its own.
  t.close_all();
  return true;
}

// --- SQLite doing the same

sqlite3* sqlite_build(const fs::path& file, int invoices, int rows) {
  // A negative cache_size is a size in KiB, a positive one would be a number of pages. Journal and
  // syncing are off so that SQLite does not pay for forced writes either.
  sqlite3* db = bench::open_peer(
      file, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-" +
                std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // The batch ends with BEGIN, so all the rows below go in under one transaction, closed by the
  // COMMIT before the return.
  exec(db,
       "CREATE TABLE fakt(platnik INTEGER, faktura INTEGER, rok INTEGER, data TEXT, termin TEXT,"
       " wartosc REAL, vat REAL, zal_kwt REAL, zaplacono REAL, doplata REAL, num_ewid INTEGER);"
       "CREATE INDEX fakt5 ON fakt(platnik, data, rok, faktura);"
       "CREATE TABLE fakts(nabywca INTEGER, rodzaj TEXT, faktura INTEGER, rok INTEGER, data TEXT,"
       " termin TEXT, wartosc REAL, vat REAL, zal_kwt REAL, zaplacono REAL, doplata REAL,"
       " num_ewid INTEGER);"
       "CREATE INDEX fakts2 ON fakts(nabywca, data);"
       "CREATE TABLE cennik(indeks INTEGER PRIMARY KEY, kod_prod TEXT, ukod TEXT);"
       "CREATE INDEX cennik2 ON cennik(ukod);"
       "CREATE TABLE qx_par(partnr TEXT, servtype TEXT);"
       "CREATE TABLE nis_par(id INTEGER PRIMARY KEY, partnr TEXT, servtype TEXT, indeks INTEGER);"
       "BEGIN;");
  auto payer = [](int k) { return k % 2 ? 55 : 40 + k % 30; };
  for (int g = 1; g <= kGoods; ++g)
    exec(db, "INSERT INTO cennik VALUES(" + std::to_string(g) + ",'" + bench::code_of(g) + "','" +
                 bench::code_of(g) + "')");
  for (int k = 1; k <= 2 * invoices; ++k) {
    // Dates are stored as the text dtoc gives. The queries compare them as text, which is why main
    // passes today through the same function.
    const std::string d = "'" + text::dtoc(day_of(k)) + "'",
                      t = "'" + text::dtoc(day_of(k).plus_days(14)) + "'";
    exec(db, "INSERT INTO fakt VALUES(" + std::to_string(payer(k)) + "," +
                 std::to_string(k % 99999) + ",26," + d + "," + t + ",123,23,0," +
                 (k % 3 ? "123" : "0") + ",0," + std::to_string(k % 999999) + ")");
    exec(db, "INSERT INTO fakts VALUES(" + std::to_string(payer(k)) + ",'" + (k % 5 ? "V" : "R") +
                 "'," + std::to_string(k % 99999) + ",26," + d + ",''," + "50,9.35,0," +
                 (k % 4 ? "50" : "0") + ",0," + std::to_string(k % 999999) + ")");
  }
  for (int k = 1; k <= rows; ++k)
    exec(db, "INSERT INTO qx_par VALUES('" +
                 (k % 4 ? bench::code_of(k % kGoods + 1) : "X" + std::to_string(k)) + "','K" +
                 std::to_string(k % 7) + "')");
  exec(db, "COMMIT;");
  return db;
}

// Collects the contractor's documents of both systems with what is left to pay, sums the rest and
// the overdue part, then groups the sales by month. The whole sequence is timed as one reading.
double theirs_receivables(sqlite3* db, const std::string& today) {
  double took = seconds([&] {
    // max with two arguments picks the later of document date and due date per row. An unpaid
    // invoice of 123 leaves 123 - 0 - 0 - 0 = 123, a paid one 0.
    exec(db,
         "DROP TABLE IF EXISTS roz; CREATE TEMP TABLE roz(system TEXT, data TEXT, termin TEXT,"
         " kwota REAL, zaplacono REAL, pozostaje REAL);"
         "INSERT INTO roz SELECT 'VUD', data, max(data, termin), wartosc - zal_kwt,"
         " zaplacono + doplata, wartosc - zal_kwt - zaplacono - doplata FROM fakts"
         " WHERE nabywca = 55 AND rodzaj IN ('V','R') ORDER BY nabywca, data;"
         "INSERT INTO roz SELECT 'QEL', data, max(data, termin), wartosc - zal_kwt,"
         " zaplacono + doplata, wartosc - zal_kwt - zaplacono - doplata FROM fakt"
         " WHERE platnik = 55 ORDER BY platnik, data, rok, faktura;"
         "CREATE INDEX roz_t ON roz(termin DESC);");
    sqlite3_stmt* st;
    sqlite3_prepare_v2(db,
                       ("SELECT sum(pozostaje), sum(CASE WHEN termin < '" + today +
                        "' THEN pozostaje ELSE 0 END) FROM roz")
                           .c_str(),
                       -1, &st, nullptr);
    // Without a GROUP BY the sums come as a single row, so one step does all the work of the
    // query.
    sqlite3_step(st);
    sqlite3_finalize(st);
    // UNION ALL is needed here: documents 1200 apart have the same date and amounts, and a plain
    // UNION would merge them and lower the monthly sums.
    exec(db,
         "CREATE TEMP TABLE IF NOT EXISTS rozr AS SELECT substr(data,1,4) AS rok, substr(data,6,2)"
         " AS m, sum(wartosc - vat) AS v FROM (SELECT data, wartosc, vat FROM fakt WHERE platnik = "
         "55"
         " UNION ALL SELECT data, wartosc, vat FROM fakts WHERE nabywca = 55 AND rodzaj IN"
         " ('V','R')) GROUP BY 1, 2;");
  });
  std::printf("sqlite receivables: %.3f s\n", took);
  return took;
}

double theirs_import(sqlite3* db) {
  const double took = seconds([&] {
    // Emptying, copying and matching share one transaction. The correlated lookup goes through the
    // index on ukod, and coalesce turns "no such card" into indeks 0.
    exec(db,
         "BEGIN; DELETE FROM nis_par;"
         "INSERT INTO nis_par(partnr, servtype) SELECT partnr, servtype FROM qx_par;"
         "UPDATE nis_par SET indeks = coalesce((SELECT indeks FROM cennik WHERE ukod ="
         " nis_par.partnr ORDER BY ukod LIMIT 1), 0);"
         "COMMIT;");
  });
  std::printf("sqlite loyalty import: %.3f s\n", took);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int invoices = argc > 1 ? std::atoi(argv[1]) : 50000;
  const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;
  bench::print_peer_line(kCacheKib);
  const fs::path folder =
      fs::temp_directory_path() / ("qel-bench-coop-" + std::to_string(getpid()));
  if (!bench::fresh_folder(folder)) return 1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    if (!build(cx, invoices, rows)) std::exit(1);
  });
  std::printf("built %d invoices per system (half of one contractor), %d list rows in %.1f s\n",
              2 * invoices, rows, built);
  if (!bench::open_station(cx)) return 1;
  // These values match what build made: its invoices have magazyn 1, and vud is the folder it put
  // the second database in.
  cx.vars->set("mag_akt", Value(1));
  cx.vars->set("ser_pth", Value("vud"));
  cx.vars->set("has_status", Value("SZA"));
  shell::settings::declare_group(cx, shell::settings::groups::kLoj);
  double ours_roz = 0;
  {
    // Constructing the reader is left out of the time. The row count is taken while the object
    // still exists, since the block ends its life before the import starts.
    service::Receivables r(cx, kCustomer);
    ours_roz = seconds([&] { r.read(); });
    std::printf("ours receivables: %u documents, %.3f s\n", cx.session->reccount(service::kRoz),
                ours_roz);
  }
  if (!data::open_vud(cx, "vud")) return 1;
  // The folder is kept before the switch to vud. The import path is built from this copy and the
  // last step of the import puts it back.
  const fs::path data = cx.data_dir();
  cx.set_data_dir(data / "vud");
  service::ImportResult imp;
  const double ours_imp =
      seconds([&] { imp = service::import_loyalty_list(cx, (data / "import").string()); });
  std::printf("ours loyalty import: %d rows, %d matched, %.3f s\n", imp.records, imp.matched,
              ours_imp);
  cx.set_data_dir(data);

  // Built after our side has been measured, and outside both SQLite timings, so neither side
  // competes with the filling.
  sqlite3* db = sqlite_build(folder / "bench.sqlite", invoices, rows);
  const double tr = theirs_receivables(db, text::dtoc(cx.clock().today()));
  const double ti = theirs_import(db);
  sqlite3_close(db);
  // The lower bound keeps a time too short for the clock from dividing by zero. With 0.30 s for
  // SQLite and 0.10 s for ours the ratio is 3.00.
  std::printf("ratio receivables=%.2f import=%.2f\n", tr / std::max(ours_roz, 1e-6),
              ti / std::max(ours_imp, 1e-6));
  fs::remove_all(folder);
  return 0;
}
