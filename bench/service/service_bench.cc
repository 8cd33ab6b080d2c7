// The service reservations over ORDERS service orders: the list of the
// active orders of all services walked row by row as the grid reads it, an
// order of LINES reservation lines loaded into the window's work copy, and
// an RW of REG lines spread over three warehouses registered, against
// SQLite doing the same reads and writes in the same run. Neither side
// forces its writes to disk. Prints the times and ratio=<SQLite/ours>
// (higher is better for us).
//   bench_service [ORDERS] [LINES] [REG]   (default 20000 200 300)
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "service/issue/issue_lines.h"
#include "service/issue/registration.h"
#include "service/reservation/ser_rez_model.h"
#include "service/tables/car_service_tables.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::fill;
using qel::bench::seconds;

// Reservation lines take their good as k % kGoods + 1, which stays within 1 to kGoods, so each
// line finds a stock card in its warehouse on both sides. With more than 1000 lines the goods
// repeat.
constexpr int kGoods = 1000;

// Appends a blank row to the FILL area and writes the fields into it. When the append fails
// nothing is replaced, so a row already there is not overwritten.
bool add(store::Session& s, const trade::Fields& f) {
  return s.append_blank("FILL") && s.replace("FILL", f);
}

// Fills our tables and gives false at the first failure. The service database has to be made
// before ZLECENIA, REZERW and PRAC in it are filled. Each value used in the timed work is repeated
// in sqlite_build, so a change to a formula or quantity here belongs there too, or the two sides
// no longer do the same work.
bool build(Context& cx, int orders, int lines, int reg) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  if (!fill(s, dir / "CENNIK.DBF", [&] {
        for (int g = 1; g <= kGoods; ++g)
          if (!add(s, {{"indeks", Value(g, 0)}, {"nazwa", Value("Towar " + std::to_string(g))}}))
            return false;
        return true;
      }))
    return false;
  for (int w = 1; w <= 3; ++w)
    if (!fill(s, dir / ("MAG_0" + std::to_string(w)) / "MAGAZYN.DBF", [&] {
          // A value of 10000 on a stock of 1000 makes a unit cost of 10.00 for each good, with no
          // rounding left over in the posting.
          for (int g = 1; g <= kGoods; ++g)
            if (!add(s, {{"indeks", Value(g, 0)},
                         {"stan", Value(1000.0)},
                         {"stan_dp", Value(1000.0)},
                         {"stan_wz", Value(10000.0)}}))
              return false;
          return true;
        }))
      return false;
  const fs::path vud = dir / "vud";
  if (!service::make_car_service_database(cx, vud)) return false;
  return fill(s, vud / "ZLECENIA.DBF",
              [&] {
                // Order and position are tied by k % 5000 + 1: order 1 is at position 2 and order
                // 4 at position 5, the pairs that the reservation lines below must carry. Each
                // fourth order is closed ('Z'), so 20000 orders leave 15000 active ones for the
                // list.
                for (int k = 1; k <= orders; ++k)
                  if (!add(s, {{"zlecenie", Value(k, 0)},
                               {"pozycja", Value(k % 5000 + 1, 0)},
                               {"serwis", Value(k % 8 + 1, 0)},
                               {"status", Value(k % 4 ? "N" : "Z")},
                               {"typ_zlec", Value("P")},
                               {"kod_RW", Value(1001)},
                               {"nabywca", Value(k % 300, 0)}}))
                    return false;
                return true;
              }) &&
         fill(s, vud / "REZERW.DBF",
              [&] {
                for (int k = 1; k <= lines; ++k)
                  if (!add(s, {{"zlecenie", Value(4, 0)},  // order 4 is closed: only loaded
                               {"pozycja", Value(5, 0)},
                               {"indeks", Value(k % kGoods + 1, 0)},
                               {"magazyn", Value(1)},
                               {"ilosc", Value(2.0)},
                               {"rezerwacja", Value(2.0)}}))
                    return false;
                // Order 1 is active (1 % 4 is not 0) and is the one issued. k % 3 + 1 deals its
                // lines over warehouses 1 to 3 in turn, so 300 lines give 100 to each. The
                // quantity equals the reservation, so each line is covered in full.
                for (int k = 1; k <= reg; ++k)
                  if (!add(s, {{"zlecenie", Value(1, 0)},
                               {"pozycja", Value(2, 0)},
                               {"indeks", Value(k % kGoods + 1, 0)},
                               {"magazyn", Value(k % 3 + 1)},
                               {"ilosc", Value(1.0)},
                               {"rezerwacja", Value(1.0)}}))
                    return false;
                return true;
              }) &&
         fill(s, vud / "PRAC.DBF", [&] {
           // The code 5 is the one main puts into the issue's header as the mechanic.
           return add(s, {{"kod", Value(5)}, {"rodzaj", Value("M")}, {"pin", Value(1)}});
         });
}

// --- SQLite doing the same

sqlite3* sqlite_build(const fs::path& file, int orders, int lines, int reg) {
  // The database is returned open and the caller closes it. With no journal and no syncing, the
  // peer does not pay for forced writes.
  sqlite3* db = bench::open_peer(file, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
  bench::map_peer(db);
  // The partial index zlc4 holds just the active orders in the list's order, so the list query can
  // be answered without a sort. The closing BEGIN opens the one transaction that takes all the
  // inserts below, up to the COMMIT; without it each row would be committed by itself.
  exec(db,
       "CREATE TABLE zlc(zlecenie INTEGER, pozycja INTEGER, serwis INTEGER, status TEXT,"
       " typ_zlec TEXT, nabywca INTEGER, suma_rw REAL);"
       "CREATE INDEX zlc4 ON zlc(zlecenie, pozycja) WHERE status = 'N';"
       "CREATE INDEX zlc1 ON zlc(pozycja, zlecenie);"
       "CREATE TABLE rez(id INTEGER PRIMARY KEY, pozycja INTEGER, zlecenie INTEGER,"
       " indeks INTEGER, magazyn INTEGER, ilosc REAL, rezerwacja REAL, gotowe REAL,"
       " realizacja REAL, cenaz REAL);"
       "CREATE INDEX rez1 ON rez(pozycja, zlecenie, indeks, magazyn);"
       "CREATE TABLE rakt(rekord INTEGER, indeks INTEGER, magazyn INTEGER, ilosc REAL,"
       " rezerwacja REAL, gotowe REAL, realizacja REAL, stat_il TEXT);"
       "CREATE INDEX rakt1 ON rakt(indeks);"
       "CREATE TABLE card(magazyn INTEGER, indeks INTEGER, stan REAL, stan_dp REAL,"
       " stan_wz REAL, PRIMARY KEY(magazyn, indeks));"
       "CREATE TABLE rej(num_ewid INTEGER PRIMARY KEY, magazyn INTEGER, dokument TEXT,"
       " wart_z REAL);"
       "CREATE TABLE obr(magazyn INTEGER, num_ewid INTEGER, indeks INTEGER, ilosc REAL,"
       " cenaz REAL, stan REAL);"
       "CREATE INDEX obr4 ON obr(magazyn, num_ewid);"
       "CREATE TABLE counter(magazyn INTEGER PRIMARY KEY, num_rw INTEGER);"
       "BEGIN;");
  // The same formulas as for ZLECENIA in build, so both lists have the same active orders and
  // buyers.
  for (int k = 1; k <= orders; ++k)
    exec(db, "INSERT INTO zlc VALUES(" + std::to_string(k) + "," + std::to_string(k % 5000 + 1) +
                 "," + std::to_string(k % 8 + 1) + ",'" + (k % 4 ? "N" : "Z") + "','P'," +
                 std::to_string(k % 300) + ",0)");
  for (int k = 1; k <= lines; ++k)
    exec(db,
         "INSERT INTO rez(pozycja,zlecenie,indeks,magazyn,ilosc,rezerwacja,gotowe,realizacja,"
         "cenaz) VALUES(5,4," +
             std::to_string(k % kGoods + 1) + ",1,2,2,0,0,0)");
  for (int k = 1; k <= reg; ++k)
    exec(db,
         "INSERT INTO rez(pozycja,zlecenie,indeks,magazyn,ilosc,rezerwacja,gotowe,realizacja,"
         "cenaz) VALUES(2,1," +
             std::to_string(k % kGoods + 1) + "," + std::to_string(k % 3 + 1) + ",1,1,0,0,0)");
  for (int w = 1; w <= 3; ++w) {
    exec(db, "INSERT INTO counter VALUES(" + std::to_string(w) + ",0)");
    for (int g = 1; g <= kGoods; ++g)
      exec(db, "INSERT INTO card VALUES(" + std::to_string(w) + "," + std::to_string(g) +
                   ",1000,1000,10000)");
  }
  exec(db, "COMMIT;");
  return db;
}

// Preparing the statement stays outside the measured time; stepping through the rows is inside.
// The sum reads zlecenie and nabywca, the two columns our list reads too, so that the values are
// really fetched.
double theirs_list(sqlite3* db) {
  sqlite3_stmt* st;
  sqlite3_prepare_v2(db,
                     "SELECT zlecenie, pozycja, serwis, typ_zlec, nabywca FROM zlc WHERE status = "
                     "'N' ORDER BY zlecenie, pozycja",
                     -1, &st, nullptr);
  long rows = 0;
  double sum = 0;
  const double took = seconds([&] {
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += sqlite3_column_double(st, 0) + sqlite3_column_double(st, 4);
      ++rows;
    }
  });
  sqlite3_finalize(st);
  std::printf("sqlite list: %ld orders, %.3f s\n", rows, took);
  (void)sum;
  return took;
}

// Rebuilds the work copy: the old copy is emptied, lines of the order with all four quantities at
// zero are dropped, and the rest are copied in key order with a state.
double theirs_load(sqlite3* db) {
  const double took = seconds([&] {
    exec(db, "DELETE FROM rakt");
    exec(db,
         "DELETE FROM rez WHERE pozycja = 5 AND zlecenie = 4 AND ilosc = 0 AND rezerwacja = 0"
         " AND gotowe = 0 AND realizacja = 0");
    // 'G' has to be tested first, since a finished line has nothing left and would pass the 'W'
    // test as well. A line here has quantity 2, reservation 2 and nothing done: 0 >= 2 fails, 2 <=
    // 2 holds, so it gets 'W'. With a reservation of 1 it would get 'R'.
    exec(db,
         "INSERT INTO rakt SELECT id, indeks, magazyn, ilosc, rezerwacja, gotowe, realizacja,"
         " CASE WHEN gotowe + realizacja >= ilosc THEN 'G' WHEN ilosc - gotowe - realizacja <="
         " rezerwacja THEN 'W' ELSE 'R' END FROM rez WHERE pozycja = 5 AND zlecenie = 4"
         " ORDER BY pozycja, zlecenie, indeks, magazyn");
  });
  std::printf("sqlite order load: %.4f s\n", took);
  return took;
}

// Issues order 1 with one register entry per warehouse, all in one transaction. The five
// statements are prepared once, before the clock starts, and each is reset after use, because
// SQLite refuses new bindings on a statement still in mid-run.
double theirs_registration(sqlite3* db) {
  sqlite3_stmt *lines, *card, *upd_card, *ins_obr, *upd_rez;
  sqlite3_prepare_v2(db,
                     "SELECT id, indeks, magazyn, ilosc, rezerwacja, gotowe FROM rez WHERE pozycja"
                     " = 2 AND zlecenie = 1 AND magazyn = ? ORDER BY indeks",
                     -1, &lines, nullptr);
  sqlite3_prepare_v2(db, "SELECT stan, stan_dp, stan_wz FROM card WHERE magazyn = ? AND indeks = ?",
                     -1, &card, nullptr);
  sqlite3_prepare_v2(db,
                     "UPDATE card SET stan = ?, stan_dp = ?, stan_wz = ? WHERE magazyn = ? AND "
                     "indeks = ?",
                     -1, &upd_card, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO obr VALUES(?, ?, ?, ?, ?, ?)", -1, &ins_obr, nullptr);
  sqlite3_prepare_v2(db, "UPDATE rez SET gotowe = ?, rezerwacja = 0, cenaz = ? WHERE id = ?", -1,
                     &upd_rez, nullptr);
  int posted = 0;
  const double took = seconds([&] {
    exec(db, "BEGIN");
    for (int w = 1; w <= 3; ++w) {
      exec(db, "UPDATE counter SET num_rw = num_rw + 1 WHERE magazyn = " + std::to_string(w));
      exec(db,
           "INSERT INTO rej(magazyn, dokument, wart_z) VALUES(" + std::to_string(w) + ", 'RW', 0)");
      // num_ewid is the table's rowid, so this is the new entry's number. It must be read before
      // the loop, as each insert into obr changes the last rowid.
      const long long ne = sqlite3_last_insert_rowid(db);
      double value = 0;
      sqlite3_bind_int(lines, 1, w);
      // The rows of rez are updated while this query is still open on them. The update sets
      // gotowe, rezerwacja and cenaz, none of them in the index rez1 or in the query's conditions,
      // so no row moves under the cursor.
      while (sqlite3_step(lines) == SQLITE_ROW) {
        const long long id = sqlite3_column_int64(lines, 0);
        const int ind = sqlite3_column_int(lines, 1);
        const double q = sqlite3_column_double(lines, 3), rz = sqlite3_column_double(lines, 4);
        sqlite3_bind_int(card, 1, w);
        sqlite3_bind_int(card, 2, ind);
        if (sqlite3_step(card) != SQLITE_ROW) {
          sqlite3_reset(card);
          continue;
        }
        // The columns are copied out before the reset, after which they can no longer be read.
        const double stan = sqlite3_column_double(card, 0), dp = sqlite3_column_double(card, 1),
                     wz = sqlite3_column_double(card, 2);
        sqlite3_reset(card);
        // Average cost rounded to two decimals: 10000 / 1000 gives 10.00. An empty or negative
        // stock gives cost 0 instead of a division by zero.
        const double c = stan > 0 ? std::round(wz / stan * 100) / 100 : 0;
        sqlite3_bind_double(upd_card, 1, stan - q);
        // Only the quantity beyond the reservation comes off stan_dp, and a reservation beyond the
        // quantity goes back to it. From 1000, an issue of 3 with 1 reserved leaves 998; 1 with 3
        // reserved leaves 1002; the lines here, 1 with 1 reserved, leave 1000.
        sqlite3_bind_double(upd_card, 2, dp - std::max(q - rz, 0.0) + std::max(rz - q, 0.0));
        sqlite3_bind_double(upd_card, 3, wz - q * c);
        sqlite3_bind_int(upd_card, 4, w);
        sqlite3_bind_int(upd_card, 5, ind);
        sqlite3_step(upd_card);
        sqlite3_reset(upd_card);
        sqlite3_bind_int(ins_obr, 1, w);
        sqlite3_bind_int64(ins_obr, 2, ne);
        sqlite3_bind_int(ins_obr, 3, ind);
        sqlite3_bind_double(ins_obr, 4, q);
        sqlite3_bind_double(ins_obr, 5, c);
        sqlite3_bind_double(ins_obr, 6, stan - q);
        sqlite3_step(ins_obr);
        sqlite3_reset(ins_obr);
        // The lines query has not been stepped since its row was read, so column 5 still belongs
        // to this line. The issued quantity is added to what was done before.
        sqlite3_bind_double(upd_rez, 1, sqlite3_column_double(lines, 5) + q);
        sqlite3_bind_double(upd_rez, 2, c);
        sqlite3_bind_int64(upd_rez, 3, id);
        sqlite3_step(upd_rez);
        sqlite3_reset(upd_rez);
        value += q * c;
        ++posted;
      }
      // Needed before the next warehouse is bound.
      sqlite3_reset(lines);
      // The entry was inserted with value 0, as its total is known only after its lines: 100 lines
      // of 1 at 10.00 make 1000.
      exec(db, "UPDATE rej SET wart_z = " + std::to_string(value) +
                   " WHERE num_ewid = " + std::to_string(ne));
    }
    exec(db, "UPDATE zlc SET suma_rw = suma_rw + 1 WHERE pozycja = 2 AND zlecenie = 1");
    exec(db, "COMMIT");
  });
  // The connection cannot be closed by sqlite3_close while statements on it are unfinalized.
  for (sqlite3_stmt* st : {lines, card, upd_card, ins_obr, upd_rez}) sqlite3_finalize(st);
  std::printf("sqlite registration: %d lines, %.3f s\n", posted, took);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  // Orders 1 and 4 are used by number below, so ORDERS has to be at least 4 for both to exist.
  const int orders = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int lines = argc > 2 ? std::atoi(argv[2]) : 200;
  const int reg = argc > 3 ? std::atoi(argv[3]) : 300;
  const fs::path folder =
      fs::temp_directory_path() / ("qel-bench-service-" + std::to_string(getpid()));
  if (!bench::fresh_folder(folder)) return 1;
  {
    // Warehouses 2 and 3 are generated in a context of their own, which ends with this block
    // before the one used for the run is opened on the same folder. build then fills their stock
    // cards.
    datagen::FolderContext more(folder);
    data::gen_mag(more.cx, 2, false);
    data::gen_mag(more.cx, 3, false);
  }
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    // A return would only leave the lambda, so a failed build ends the program here.
    if (!build(cx, orders, lines, reg)) std::exit(1);
  });
  std::printf("built %d orders, an order of %d lines, %d lines to issue in %.1f s\n", orders, lines,
              reg, built);
  if (!bench::open_station(cx)) return 1;
  trade::init_mag(cx);
  trade::init_spr(cx);
  cx.vars->set("mag_akt", Value(1));
  cx.vars->set("has_status", Value("SZ"));
  if (!data::open_vud(cx, "vud")) return 1;
  store::Session& s = *cx.session;

  service::ServiceReservations m(cx);
  if (!m.open(1)) return 1;
  long rows = 0;
  const double ours_list = seconds([&] {
    // The orders carry services 1 to 8, so 9 is none of them. The choice is timed with the walk,
    // since it is part of showing the list.
    m.choose_service(9);
    store::WorkArea* zlc = s.area("ZLC");
    // Read as the list's grid reads it: screen by screen with the reads
    // held, each column found once.
    const int order = zlc->table->field_index("zlecenie");
    const int buyer = zlc->table->field_index("nabywca");
    constexpr long kScreen = 500;
    double sum = 0;
    s.hold_reads(true);
    s.scan(*zlc, [&] {
      sum += zlc->table->get(order).number() + zlc->table->get(buyer).number();
      // After rows 500, 1000 and so on the hold is let go and taken again, so one hold spans no
      // more than a screen. The comma keeps both calls under the condition.
      if (++rows % kScreen == 0) s.hold_reads(false), s.hold_reads(true);
      return true;
    });
    s.hold_reads(false);
    (void)sum;
  });
  std::printf("ours list: %ld orders, %.3f s\n", rows, ours_list);
  // Order 4 is closed, so this search runs in a list that does not hold it. Its time is printed
  // for information and does not enter the ratio.
  const double ours_load = seconds([&] { m.search("4"); });
  m.toggle();  // all orders: the closed order 4 is found
  const double ours_load_all = seconds([&] { m.search("4"); });
  std::printf("ours order load: %u lines, %.4f s (%.4f s in the active list)\n", m.line_count(),
              ours_load_all, ours_load);
  m.close();

  trade::seek_in(s, "ZLC", 2, Value(text::str(1, 6)));
  service::ServiceIssue issue(cx);
  issue.open("RW", "S", 1, cx.clock().today(), "płatne", 2);
  // The worker added in build has a pin, but the run has nobody to type it, so the header does not
  // require one.
  issue.header.mechanic = 5;
  issue.header.pin_required = false;
  issue.mark_all();
  // Given ahead of the timed call, so that the answer is there if the registration asks.
  fc.dialogs->answer(ui::Answer::Yes);
  service::IssueResult r;
  const double ours_reg = seconds([&] { r = service::register_issue(cx, issue, {}); });
  std::printf("ours registration: %d lines in %zu documents, %.3f s\n", r.posted,
              r.documents.size(), ours_reg);

  sqlite3* db = sqlite_build(folder / "bench.sqlite", orders, lines, reg);
  // The load works on the lines of order 4 and the registration on those of order 1, so neither
  // changes what the other reads.
  const double tl = theirs_list(db);
  const double to = theirs_load(db);
  const double tr = theirs_registration(db);
  sqlite3_close(db);
  // Each ratio is the peer's time over ours: 0.030 s against 0.010 s prints 3.00. The floor of a
  // microsecond keeps a time too short to measure from dividing by zero.
  std::printf("ratio list=%.2f load=%.2f registration=%.2f\n", tl / std::max(ours_list, 1e-6),
              to / std::max(ours_load_all, 1e-6), tr / std::max(ours_reg, 1e-6));
  fs::remove_all(folder);
  return 0;
}
