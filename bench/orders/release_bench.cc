// The release of reservations (zam_o_opc with no date box ticked) over LINES
// reserved customer-order lines spread over CARDS stock cards, against SQLite
// doing the same work in the same run: the reserved lines found by a walk,
// then per line the line read again, its card's available stock raised by
// the reservation and the reservation set to 0, each line one transaction
// of its own. The peer's tables are as wide as ours (wide_peer.h) with the
// indexes ours keeps on them. Both have the same cache budget and neither
// forces its writes to disk. Prints the times and ratio=<SQLite/ours>.
//   bench_orders_release [CARDS] [LINES]   (default 100000 200000)
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "orders/reservation_release.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"
#include "wide_peer.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::add_row;
using qel::bench::exec;
using qel::bench::fill;
using qel::bench::seconds;

bool build(Context& cx, int cards, long lines) {
  store::Session& s = *cx.session;
  const fs::path mag = cx.data_dir() / "MAG_01";
  const Date today = cx.clock().today();
  return fill(s, mag / "MAGAZYN.DBF",
              [&] {
                for (int g = 1; g <= cards; ++g)
                  if (!add_row(s, {{"indeks", Value(g, 0)},
                                   {"stan", Value(1000.0, 3)},
                                   {"stan_dp", Value(0.0, 3)}}))
                    return false;
                return true;
              }) &&
         fill(s, mag / "ZAM_PARO.DBF", [&] {
           for (long k = 0; k < lines; ++k)
             if (!add_row(s, {{"indeks", Value(static_cast<double>(k % cards + 1), 0)},
                              {"kontrahent", Value(static_cast<double>(k % 500 + 1), 0)},
                              {"ilosc", Value(2.0, 3)},
                              {"rezerwacja", Value(2.0, 3)},
                              {"termin", Value(today)},
                              {"data", Value(today)},
                              {"num_ewid", Value(static_cast<double>(k / 20 + 1), 0)}}))
               return false;
           return true;
         });
}

// Our tables' fields, for a peer as wide as ours (wide_peer.h).
struct Layouts {
  store::Structure mg, zmp_o;
};

store::Structure layout_of(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(alias);
  return wa ? wa->table->fields() : store::Structure{};
}

// Every field of ours a column, each row carrying what our record carries,
// with the tags ours keeps on both tables: the card by its number
// (magazyn1), the lines by zam_pro1..5.
sqlite3* sqlite_build(const fs::path& file, long cache_kib, const Layouts& l, int cards, long lines,
                      int today) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(cache_kib) + ";");
  bench::map_peer(db);
  exec(db, bench::wide_create("card", l.mg, "indeks") + bench::wide_create("line", l.zmp_o) +
               "CREATE INDEX zam_pro1 ON line(indeks);"
               "CREATE INDEX zam_pro2 ON line(kontrahent, status, indeks, data);"
               "CREATE INDEX zam_pro3 ON line(data, indeks);"
               "CREATE INDEX zam_pro4 ON line(num_ewid, data, godzina, indeks);"
               "CREATE INDEX zam_pro5 ON line(platnik, status, indeks, data);"
               "BEGIN;");
  {
    bench::WideInsert card(db, "card", l.mg);
    const int c_ind = card.at("indeks"), c_stan = card.at("stan"), c_dp = card.at("stan_dp");
    for (int g = 1; g <= cards; ++g) card.set(c_ind, g).set(c_stan, 1000.0).set(c_dp, 0.0).run();
    bench::WideInsert line(db, "line", l.zmp_o);
    const int i_ind = line.at("indeks"), i_ktr = line.at("kontrahent"), i_il = line.at("ilosc"),
              i_rez = line.at("rezerwacja"), i_term = line.at("termin"), i_data = line.at("data"),
              i_ne = line.at("num_ewid");
    for (long k = 0; k < lines; ++k)
      line.set(i_ind, static_cast<int>(k % cards + 1))
          .set(i_ktr, static_cast<int>(k % 500 + 1))
          .set(i_il, 2.0)
          .set(i_rez, 2.0)
          .set(i_term, today)
          .set(i_data, today)
          .set(i_ne, static_cast<int>(k / 20 + 1))
          .run();
  }
  exec(db, "COMMIT;");
  std::printf("row bytes: ours card %zu, order line %zu; sqlite card %.0f, order line %.0f%s\n",
              bench::record_bytes(l.mg), bench::record_bytes(l.zmp_o),
              bench::peer_row_bytes(db, "card"), bench::peer_row_bytes(db, "line"),
              bench::peer_trims() ? " (texts trimmed)" : "");
  return db;
}

// As ours: the reserved lines found first by a walk of the whole table, then
// each in a transaction of its own: the line read again (another station
// may have released it), its card read, the card's available stock raised
// and the line's reservation cleared.
double theirs(sqlite3* db, double& back) {
  sqlite3_stmt *scan, *again, *read_card, *card, *line;
  sqlite3_prepare_v2(db, "SELECT rowid FROM line WHERE rezerwacja <> 0", -1, &scan, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT indeks, kontrahent, rezerwacja, termin, data FROM line"
                     " WHERE rowid = ?",
                     -1, &again, nullptr);
  sqlite3_prepare_v2(db, "SELECT stan, stan_dp FROM card WHERE indeks = ?", -1, &read_card,
                     nullptr);
  sqlite3_prepare_v2(db, "UPDATE card SET stan_dp = ? WHERE indeks = ?", -1, &card, nullptr);
  sqlite3_prepare_v2(db, "UPDATE line SET rezerwacja = 0 WHERE rowid = ?", -1, &line, nullptr);
  back = 0;
  const double took = seconds([&] {
    std::vector<sqlite3_int64> found;
    while (sqlite3_step(scan) == SQLITE_ROW) found.push_back(sqlite3_column_int64(scan, 0));
    sqlite3_reset(scan);
    for (const sqlite3_int64 id : found) {
      exec(db, "BEGIN;");
      sqlite3_bind_int64(again, 1, id);
      if (sqlite3_step(again) == SQLITE_ROW && sqlite3_column_double(again, 2) != 0) {
        const int ind = sqlite3_column_int(again, 0);
        const double rez = sqlite3_column_double(again, 2);
        sqlite3_bind_int(read_card, 1, ind);
        if (sqlite3_step(read_card) == SQLITE_ROW) {
          const double dp = sqlite3_column_double(read_card, 1);
          sqlite3_bind_double(card, 1, std::round((dp + rez) * 1000) / 1000);
          sqlite3_bind_int(card, 2, ind);
          sqlite3_step(card);
          sqlite3_reset(card);
        }
        sqlite3_reset(read_card);
        sqlite3_bind_int64(line, 1, id);
        sqlite3_step(line);
        sqlite3_reset(line);
        back += rez;
      }
      sqlite3_reset(again);
      exec(db, "COMMIT;");
    }
  });
  for (sqlite3_stmt* st : {scan, again, read_card, card, line}) sqlite3_finalize(st);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int cards = argc > 1 ? std::atoi(argv[1]) : 100000;
  const long lines = argc > 2 ? std::atol(argv[2]) : 200000;
  const fs::path folder =
      fs::temp_directory_path() / ("qel-bench-orders-release-" + std::to_string(getpid()));
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  if (!bench::fresh_folder(folder)) return 1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    if (!build(cx, cards, lines)) std::exit(1);
  });
  std::printf("built %d cards, %ld reserved order lines in %.1f s\n", cards, lines, built);
  if (!bench::open_station(cx)) return 1;
  cx.vars->set("mag_akt", Value(1));
  orders::ReleaseForm f = orders::release_defaults(cx);
  f.by_due = false;
  const Layouts l{layout_of(*cx.session, "MG"), layout_of(*cx.session, "ZMP_O")};
  int released = 0;
  const double ours = seconds([&] { released = orders::release_reservations(cx, f); });
  std::printf("ours release: %d lines, %.2f s\n", released, ours);
  sqlite3* db =
      sqlite_build(folder / "bench.sqlite", cache_kib, l, cards, lines, cx.clock().today().jdn());
  double back = 0;
  const double t = theirs(db, back);
  std::printf("sqlite release: %.0f given back, %.2f s\n", back, t);
  sqlite3_close(db);
  std::printf("ratio release=%.2f\n", t / std::max(ours, 1e-6));
  fs::remove_all(folder);
  return 0;
}
