// A purchase receipt of N lines (default 2,000) at a workstation of a data
// folder built by the structure verification: every line entered as the
// clerk enters it (the line appended, the stock card's prices, the totals
// and VAT summary over all lines, the header file saved), then registered
// and posted (number, register entry, stock card at moving average cost,
// turnover line and batch per line). SQLite does the same writes in the
// same run. Prints the time per entered line early and late (the growth
// of the per-line work: the totals walk every line, so it grows with the
// line count and no faster), lines posted per second on both sides, and
// ratio=<ours/SQLite> for the entry and the posting (higher is better for us).
//   bench_stock_pz [LINES]
#include <sqlite3.h>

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
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

using qel::bench::seconds;

// The same work in SQLite: entry with the sums after each line, then posting.
void sqlite_side(const fs::path& file, int n, double& entry_s, double& post_s) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  exec(db,
       "CREATE TABLE dok(id INTEGER PRIMARY KEY, indeks REAL, ilosc REAL, cenar REAL, vat REAL);"
       "CREATE TABLE head(id INTEGER PRIMARY KEY, netto REAL, brutto REAL);"
       "CREATE TABLE mg(indeks REAL PRIMARY KEY, stan REAL, stan_wz REAL, cenaz REAL, cenas REAL);"
       "CREATE TABLE obr(indeks REAL, ilosc REAL, cenaz REAL, num_ewid REAL);"
       "CREATE INDEX obr1 ON obr(indeks);"
       "CREATE TABLE dsp(indeks REAL, weszlo REAL, stan REAL, cenaz REAL);"
       "CREATE INDEX dsp1 ON dsp(indeks);"
       "INSERT INTO head VALUES(1, 0, 0);");
  {
    Stmt card(db, "INSERT INTO mg VALUES(?, 0, 0, 0, 0)");
    exec(db, "BEGIN");
    for (int i = 1; i <= n; ++i) card.bind(1, i).run();
    exec(db, "COMMIT");
  }
  Stmt add(db, "INSERT INTO dok(indeks, ilosc, cenar, vat) VALUES(?, ?, ?, 23)");
  Stmt price(db, "UPDATE mg SET cenas = ? WHERE indeks = ?");
  Stmt sums(db,
            "UPDATE head SET netto = (SELECT SUM(ROUND(ilosc * cenar, 2)) FROM dok), brutto = "
            "(SELECT SUM(ROUND(ilosc * cenar * 1.23, 2)) FROM dok) WHERE id = 1");
  entry_s = seconds([&] {
    for (int i = 1; i <= n; ++i) {
      add.bind(1, i).bind(2, 3).bind(3, 10 + i % 7).run();
      price.bind(1, 13).bind(2, i).run();
      sums.run();
    }
  });
  Stmt card(db,
            "UPDATE mg SET stan = stan + ?2, stan_wz = stan_wz + ?2 * ?3, cenaz = (stan_wz + ?2 * "
            "?3) / (stan + ?2) WHERE indeks = ?1");
  Stmt obr(db, "INSERT INTO obr VALUES(?, ?, ?, 1)");
  Stmt dsp(db, "INSERT INTO dsp VALUES(?, ?, ?, ?)");
  post_s = seconds([&] {
    for (int i = 1; i <= n; ++i) {
      const double il = 3, c = 10 + i % 7;
      card.bind(1, i).bind(2, il).bind(3, c).run();
      obr.bind(1, i).bind(2, il).bind(3, c).run();
      dsp.bind(1, i).bind(2, il).bind(3, il).bind(4, c).run();
    }
  });
  sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
  const fs::path dir = fs::temp_directory_path() / ("qel_bench_stock_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  datagen::FolderContext fc(dir);
  Context& cx = fc.cx;
  data::check_sys(cx, 2);
  shell::settings::declare_program_vars(cx);
  trade::register_trade(cx.registry());
  ui::set_windowless(true);
  cx.vars->set("has_status", Value("AZM"));
  store::Session& s = *cx.session;
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "the data folder does not open\n");
    return 1;
  }
  for (int i = 1; i <= n; ++i) {
    s.append_blank("CN");
    s.replace("CN", {{"indeks", Value(i)}, {"nazwa", Value("Towar " + std::to_string(i))}});
  }
  s.append_blank("DST");
  s.replace("DST", {{"kod", Value(1)}, {"nazwa_1", Value("Dostawca")}});
  stock::Desk d(cx);
  if (!d.init()) return 1;
  d.pole_stn(1);
  d.bt_new_dok();
  d.set_kind("PZ.");
  d.pole_def_ktr(1);
  const int bucket = std::max(1, n / 10);
  double first = 0, last = 0;
  const double entry = seconds([&] {
    for (int i = 1; i <= n; ++i) {
      const double t = seconds([&] {
        d.set("pole_indeks", Value(i));
        d.set("pole_ilosc", Value(3.0));
        d.set("pole_cenar", Value(10.0 + i % 7));
        d.set("pole_cenas", Value(13.0));
        d.set("pole_vat", Value(23));
        d.bt_dopisz();
      });
      if (i <= bucket) first += t;
      if (i > n - bucket) last += t;
    }
  });
  d.set("pole_dok", Value("FV 1"));
  d.set("pole_datas", Value(cx.clock().today()));
  d.set("pole_termin", Value(cx.clock().today()));
  d.payment_button('P');
  const double post = seconds([&] {
    d.bt_rej_dok();
    d.bt_rej2();
  });
  const bool ok =
      trade::var_flag(cx, "mm_rejestr") && s.reccount("OBR") == static_cast<uint32_t>(n);
  double sq_entry = 0, sq_post = 0;
  sqlite_side(dir / "bench.sqlite", n, sq_entry, sq_post);
  std::printf("lines=%d posted=%s\n", n, ok ? "yes" : "NO");
  std::printf(
      "entry: ours %.2f s (per line: first tenth %.3f ms, last tenth %.3f ms, growth x%.1f "
      "for x%.1f lines), sqlite %.2f s, ratio=%.2f\n",
      entry, first / bucket * 1000, last / bucket * 1000, last / first,
      static_cast<double>(n) / bucket, sq_entry, sq_entry / entry);
  std::printf("posting: ours %.0f lines/s, sqlite %.0f lines/s, ratio=%.2f\n", n / post,
              n / sq_post, (n / post) / (n / sq_post));
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
