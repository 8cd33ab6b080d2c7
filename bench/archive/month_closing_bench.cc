// The month closing over a large warehouse: every stock card's history
// shifted, its counters cleared and its start-of-month stock taken, the
// values of zero-stock cards (one in ten) written off as one ZC document,
// against SQLite doing the same reads and updates in the same run. Both
// sides get the same cache budget and neither forces its writes to disk
// (our closing's one flush at the end aside). Prints cards per second on
// both sides and ratio=<ours/SQLite> (higher is better for us).
//   bench_month_closing [CARDS]
#include <sqlite3.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/exports/month_closing.h"
#include "bench_kit.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "sqlite_peer.h"
#include "station.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::seconds;

// Times one closing of a made-up warehouse on each side. zero_stock and stock_value decide the
// cards for both, ours runs close_month on a filled data folder, and sqlite_side spells out the
// same work as a read, a decision and an update per card. Each returns its seconds and the total
// written off, and main prints the two totals so that a difference in the work done shows next to
// the speed.
const long kCacheKib = bench::cache_kib();

bool zero_stock(int i) {
  return i % 10 == 0;
}
// Gives the cards without stock a leftover value of either sign, so that both kinds of write-off
// occur: card 20 holds 2.5 and card 10 holds -1.25. Card 15 has stock and gets 10 + 1 = 11. With
// 100000 cards the leftovers add up to 5000 * 2.5 - 5000 * 1.25 = 6250.
double stock_value(int i) {
  return zero_stock(i) ? (i % 20 == 0 ? 2.5 : -1.25) : 10.0 + i % 7;
}

// A negative secs marks a side that did not finish; main checks it before dividing by it.
struct Result {
  double secs = -1;
  double written_off = 0;
};

Result ours(const fs::path& folder, int n) {
  if (!bench::fresh_folder(folder)) return {};
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  store::Session& s = *cx.session;
  const bool filled = bench::fill(s, cx.data_dir() / "MAG_01" / "MAGAZYN.DBF", [&] {
    for (int i = 1; i <= n; ++i)
      if (!bench::add_row(s, {{"indeks", Value(i, 0)},
                              {"stan", Value(zero_stock(i) ? 0.0 : 5.0, 3)},
                              {"stan_wz", Value(stock_value(i), 4)},
                              {"spm", Value(2.0, 3)},
                              {"rom", Value(1.0, 3)},
                              {"prm", Value(4.0, 3)},
                              {"spm_wz", Value(20.0, 3)},
                              {"roz_i_1", Value(3.0, 3)}}))
        return false;
    return true;
  });
  if (!filled || !bench::open_station(cx)) return {};
  // These variables are set after the station is opened and before the clock starts, so only
  // close_month itself is timed.
  cx.vars->set("has_user", Value("BENCH"));
  cx.vars->set("mmm_miesiac", Value(2));
  cx.vars->set("mmm_rok", Value(cx.clock().today().year()));
  archive::exports::ClosingResult r;
  Result out;
  out.secs = seconds([&] { r = archive::exports::close_month(cx, 3); });
  // A closing that was not carried out gives the empty result, so its short time is not taken for
  // a speed.
  if (!r.done) return {};
  out.written_off = r.cost;
  return out;
}

Result sqlite_side(const fs::path& file, int n) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; "
                                 "PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  std::string cols =
      "id INTEGER PRIMARY KEY, indeks INTEGER UNIQUE, uzup TEXT, stan REAL, "
      "stan_wz REAL, stan_wz_2 REAL, stan_ws REAL, roznice_m REAL";
  // The default of 0 matters because the insert below names only some of these columns; a NULL
  // left in one would turn the sums of the update into NULL.
  for (const char* c :
       {"spm",      "prm",      "rom",    "zwm",     "spm_wz",     "spm_wz_2",  "spm_wr", "spm_ws",
        "prm_wz",   "prm_wz_2", "prm_ws", "rom_wz",  "rom_wz_2",   "rom_wr",    "rom_ws", "zwm_wz",
        "zwm_wz_2", "zwm_wr",   "zwm_ws", "stan_pm", "stan_pm_wz", "st_pm_wz_2"})
    cols += std::string(", ") + c + " REAL DEFAULT 0";
  // Nine steps of history for each of the three series, roz_i_1 to roz_i_9 and so on, with 1 the
  // newest.
  for (int k = 1; k <= 9; ++k)
    for (const char* h : {"roz_i_", "zak_i_", "roz_w_"})
      cols += std::string(", ") + h + std::to_string(k) + " REAL DEFAULT 0";
  exec(db, "CREATE TABLE mg(" + cols +
               ");"
               "CREATE TABLE obr(num_ewid INTEGER, indeks INTEGER, ilosc REAL, cenaz REAL, "
               "cenar REAL);");
  exec(db, "BEGIN");
  {
    bench::Stmt ins(
        db,
        "INSERT INTO mg(id, indeks, uzup, stan, stan_wz, stan_wz_2, stan_ws, "
        "roznice_m, spm, rom, prm, spm_wz, roz_i_1) VALUES(?,?,'',?,?,0,0,0,2,1,4,20,3)");
    for (int i = 1; i <= n; ++i) {
      sqlite3_bind_int(ins.st, 1, i);
      sqlite3_bind_int(ins.st, 2, i);
      sqlite3_bind_double(ins.st, 3, zero_stock(i) ? 0.0 : 5.0);
      sqlite3_bind_double(ins.st, 4, stock_value(i));
      sqlite3_step(ins.st);
      sqlite3_reset(ins.st);
    }
  }
  exec(db, "COMMIT");
  Result out;
  out.secs = seconds([&] {
    exec(db, "BEGIN");
    std::string shift;
    // Builds "roz_i_9 = roz_i_8, " down to "roz_i_2 = roz_i_1, ", so the old ninth value drops
    // out. The trailing comma joins on to the assignments of step 1 that follow.
    for (const char* h : {"roz_i_", "zak_i_", "roz_w_"})
      for (int k = 9; k >= 2; --k)
        shift += std::string(h) + std::to_string(k) + " = " + h + std::to_string(k - 1) + ", ";
    std::string zero;
    for (const char* c : {"spm", "prm", "rom", "zwm", "spm_wz", "spm_wz_2", "spm_wr", "spm_ws",
                          "prm_wz", "prm_wz_2", "prm_ws", "rom_wz", "rom_wz_2", "rom_wr", "rom_ws",
                          "zwm_wz", "zwm_wz_2", "zwm_wr", "zwm_ws"})
      zero += std::string(", ") + c + " = 0";
    // Row by row as the closing goes: the card read, its values decided, the card written.
    bench::Stmt read(db,
                     "SELECT id, indeks, uzup, stan, stan_wz, stan_wz_2, stan_ws, roznice_m "
                     "FROM mg ORDER BY id");
    // SQL evaluates every right side on the row as it was before the update, so the counters can
    // be added up and cleared in one statement. For a filled card roz_i_1 becomes 2 + 1 = 3 while
    // spm and rom become 0, and roz_i_2 receives the old roz_i_1.
    const std::string upd_sql = "UPDATE mg SET " + shift +
                                "roz_i_1 = spm + rom, zak_i_1 = prm, roz_w_1 = spm_wz + rom_wz" +
                                zero +
                                ", stan_wz = ?2, stan_ws = ?3, stan_wz_2 = ?4, roznice_m = ?5, "
                                "stan_pm = stan, stan_pm_wz = ?2, st_pm_wz_2 = ?4 WHERE id = ?1";
    bench::Stmt upd(db, upd_sql.c_str());
    bench::Stmt line(db, "INSERT INTO obr VALUES(1, ?, ?, ?, ?)");
    // The lines are collected during the walk and inserted after it, when all cards have been
    // written.
    std::vector<std::pair<int, double>> lines;
    double cost = 0;
    while (sqlite3_step(read.st) == SQLITE_ROW) {
      const int id = sqlite3_column_int(read.st, 0);
      double wz = sqlite3_column_double(read.st, 4), wz2 = sqlite3_column_double(read.st, 5);
      double ws = sqlite3_column_double(read.st, 6), rm = sqlite3_column_double(read.st, 7);
      if (sqlite3_column_double(read.st, 3) == 0) {
        // The value has to be added before the variables are cleared below. Cards whose uzup
        // begins with U count in this total too, although they get no line.
        cost += wz + rm;
        const std::string uz = reinterpret_cast<const char*>(sqlite3_column_text(read.st, 2));
        if ((rm != 0 || wz != 0) && uz.rfind('U', 0) != 0)
          lines.emplace_back(sqlite3_column_int(read.st, 1), wz + rm);
        // Only the variables change here; the update below writes them to the card. A card with
        // stock skips this block and has its values written back as they were read.
        wz = wz2 = ws = rm = 0;
      }
      // The update leaves id alone, so the read statement, which walks the same table by id, keeps
      // its place.
      sqlite3_bind_int(upd.st, 1, id);
      sqlite3_bind_double(upd.st, 2, wz);
      sqlite3_bind_double(upd.st, 3, ws);
      sqlite3_bind_double(upd.st, 4, wz2);
      sqlite3_bind_double(upd.st, 5, rm);
      sqlite3_step(upd.st);
      sqlite3_reset(upd.st);
    }
    for (const auto& [ind, v] : lines) {
      sqlite3_bind_int(line.st, 1, ind);
      // The sign goes into the quantity and the size into cenar: card 10 with -1.25 gives quantity
      // -1 at 1.25, card 20 with 2.5 gives 1 at 2.5. cenaz keeps the signed value.
      sqlite3_bind_double(line.st, 2, v < 0 ? -1.0 : 1.0);
      sqlite3_bind_double(line.st, 3, v);
      sqlite3_bind_double(line.st, 4, std::fabs(v));
      sqlite3_step(line.st);
      sqlite3_reset(line.st);
    }
    // The commit lies inside the timed part, as the writing it causes belongs to the closing.
    exec(db, "COMMIT");
    out.written_off = cost;
  });
  sqlite3_close(db);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const fs::path base =
      fs::temp_directory_path() / ("qel_bench_month_closing_" + std::to_string(getpid()));
  bench::print_peer_line(kCacheKib);
  const Result a = ours(base / "data", n);
  const Result b = sqlite_side(base / "closing.sqlite", n);
  if (a.secs < 0) {
    std::fprintf(stderr, "the data folder could not be prepared or the closing failed\n");
    return 1;
  }
  std::printf("written off: ours %.2f, sqlite %.2f\n", a.written_off, b.written_off);
  // Both rates are cards divided by seconds, so n cancels out of the ratio and SQLite's time over
  // ours remains.
  std::printf("month closing over %d cards: ours %.0f cards/s, sqlite %.0f cards/s, ratio=%.2f\n",
              n, n / a.secs, n / b.secs, b.secs / a.secs);
  fs::remove_all(base);
  return 0;
}
