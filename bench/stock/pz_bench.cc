// A purchase receipt of N lines (default 2,000) at a workstation of a data
// folder built by the structure verification: every line entered as the
// clerk enters it (the line appended, the stock card's prices, the totals
// and VAT summary, the header file saved), then registered and posted
// (number, register entry, stock card at moving average cost, turnover line
// and batch per line, purchase header). SQLite does the same writes in the
// same run, with the same indexes and cache budget (the peer line). Prints
// the time per entered line early and late (the growth of the per-line
// work: the last tenth of the lines against the first), lines posted per
// second on both sides, and ratio=<SQLite time / ours> for the entry and
// the posting (higher is better for us).
//   bench_stock_pz [LINES]
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/text/rounding.h"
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

// User and system time of the process (every thread) so far.
// The processor time so far, and the part of it spent in the kernel.
double cpu_seconds(double* system = nullptr) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  if (system)
    *system = static_cast<double>(u.ru_stime.tv_sec) +
              static_cast<double>(u.ru_stime.tv_usec) / 1e6;
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// SQLite's tables for the same work, each with the indexes ours keeps for
// it: the stock cards (magazyn1), turnover lines (obroty1..4), batches
// (dos_par1), register (rejestr1..3) and purchase headers (dostawy1..5).
constexpr const char* kPeerTables =
    "CREATE TABLE dok(indeks REAL, nazwa TEXT, kod_prod TEXT, jedn_miary TEXT, ilosc REAL,"
    " cenas REAL, cenaz REAL, cenar REAL, cenat REAL, waluta TEXT, vat REAL, lokal TEXT,"
    " lokal_rez TEXT, seria TEXT, data_waz TEXT, kontr_nr REAL, kontr_dt TEXT, kontr_kat TEXT,"
    " waga REAL, kod TEXT, status TEXT);"
    "CREATE TABLE head(id INTEGER PRIMARY KEY, lp REAL, ilosc REAL, netto REAL, vat REAL,"
    " brutto REAL, nettop REAL, nettot REAL, rejestr INTEGER, numer REAL);"
    "CREATE TABLE mg(indeks REAL, stan REAL, stan_wz REAL, stan_ws REAL, stan_dp REAL,"
    " prm REAL, prr REAL, prm_wz REAL, prr_wz REAL, prm_ws REAL, prr_ws REAL, stan_wz_2 REAL,"
    " prm_wz_2 REAL, prr_wz_2 REAL, cenaz REAL, cenad REAL, cenas REAL, cenar REAL, zmm REAL,"
    " data_d TEXT, last_dost TEXT);"
    "CREATE INDEX magazyn1 ON mg(indeks);"
    "CREATE TABLE obr(indeks REAL, ilosc REAL, vat REAL, rodzaj TEXT, data TEXT, num_ewid REAL,"
    " time_rej TEXT, cenaz REAL, cenar REAL, cenas REAL, cenat REAL, waluta TEXT,"
    " kontrahent REAL, data_waz TEXT, kontr_nr REAL, kontr_dt TEXT, kontr_kat TEXT,"
    " status TEXT, licz_porz REAL, stan REAL, subkonto REAL, u_stamp TEXT);"
    "CREATE INDEX obroty1 ON obr(indeks, data);"
    "CREATE INDEX obroty2 ON obr(kontrahent, indeks, data);"
    "CREATE INDEX obroty3 ON obr(rodzaj, data, indeks, subkonto);"
    "CREATE INDEX obroty4 ON obr(num_ewid, data, time_rej, u_stamp);"
    "CREATE TABLE dsp(num_ewid REAL, data TEXT, z_dnia TEXT, dostawca REAL, indeks REAL,"
    " weszlo REAL, weszlo_l REAL, stan REAL, stan_l REAL, cenaz REAL, seria TEXT, taryfa TEXT,"
    " kraj TEXT, kontr_nr REAL, kontr_dt TEXT, kontr_kat TEXT, lokal TEXT, time_rej TEXT);"
    "CREATE INDEX dos_par1 ON dsp(indeks);"
    "CREATE TABLE num(magazyn REAL, pz REAL);"
    "CREATE TABLE rej(data TEXT, num_ewid REAL, time_rej TEXT, u_stamp TEXT, invoice_ne REAL,"
    " invoice_dt TEXT, invoice_nr TEXT, dokument TEXT, rodzaj TEXT, kontrahent REAL,"
    " wart_z REAL, wart_r REAL, wart_s REAL, wart_t REAL, vat_23 REAL, wart_r_23 REAL);"
    "CREATE INDEX rejestr1 ON rej(data);"
    "CREATE INDEX rejestr2 ON rej(num_ewid, data, time_rej, u_stamp);"
    "CREATE INDEX rejestr3 ON rej(invoice_ne, invoice_dt, invoice_nr);"
    "CREATE TABLE dost(num_ewid REAL, faktura REAL, rok REAL, data TEXT, termin TEXT,"
    " magazyn REAL, dostawca REAL, wartosc_z REAL, dokument TEXT, z_dnia TEXT, time_rej TEXT,"
    " u_stamp TEXT);"
    "CREATE INDEX dostawy1 ON dost(data, rok, faktura);"
    "CREATE INDEX dostawy2 ON dost(dostawca, data, rok, faktura);"
    "CREATE INDEX dostawy3 ON dost(termin, dostawca, rok, faktura);"
    "CREATE INDEX dostawy4 ON dost(magazyn, num_ewid, data, time_rej, u_stamp);"
    "CREATE INDEX dostawy5 ON dost(dokument, z_dnia, dostawca);"
    "CREATE TABLE dst(kod REAL PRIMARY KEY, data_opr TEXT, system_opr TEXT);";

// The same work in SQLite: each line entered in a transaction of its own
// (the line, its card's sale prices, the header with the sums kept as ours
// keeps them), then the lines summed by VAT rate and counted for the checks
// as ours reads them first, and the posting in one transaction (number,
// register entry, per line the card at moving average cost, turnover line
// and batch, the purchase header, the supplier's date, the header marked
// registered).
// Neither side forces its writes while lines are entered; the posting's end
// is forced to disk on both (ours flushes its tables there).
void sqlite_side(const fs::path& file, int n, double& entry_s, double& post_s) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(bench::cache_kib()) + ";");
  bench::map_peer(db);
  exec(db, kPeerTables);
  exec(db,
       "INSERT INTO head VALUES(1, 0, 0, 0, 0, 0, 0, 0, 0, 0); INSERT INTO num VALUES(1, 0);"
       " INSERT INTO dst VALUES(1, '', '')");
  Stmt add(db,
           "INSERT INTO dok VALUES(?1, ?2, '', 'szt', ?3, ?4, ?5, ?5, ?5, 'PLN', 23, '', '',"
           " '', '', 0, '', '', 0, '', '')");
  // The goods have no card yet: ours appends one with the line's sale
  // prices, so the peer inserts it.
  Stmt new_card(db,
                "INSERT INTO mg(indeks, stan, stan_wz, stan_ws, stan_dp, prm, prr, prm_wz,"
                " prr_wz, prm_ws, prr_ws, stan_wz_2, prm_wz_2, prr_wz_2, cenaz, cenad, cenas,"
                " cenar, zmm) VALUES(?2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?1, 0, 0)");
  Stmt sums(db,
            "UPDATE head SET lp = ?1, ilosc = ?2, netto = ?3, vat = ?4, brutto = ?5,"
            " nettop = ?6, nettot = ?6 WHERE id = 1");
  entry_s = seconds([&] {
    double lp = 0, qty = 0, value = 0, net = 0;
    for (int i = 1; i <= n; ++i) {
      const double il = 3, c = 10 + i % 7;
      exec(db, "BEGIN");
      add.bind(1, i).bind(2, "Towar " + std::to_string(i)).bind(3, il).bind(4, 13.0).bind(5, c);
      add.run();
      new_card.bind(1, 13.0).bind(2, i).run();
      ++lp, qty += il, value += il * c;
      net = text::r2(net + text::r2(il * c));
      exec(db, "COMMIT");
    }
    // Ours keeps the line sums in memory and writes its header with them at
    // the next save that is not only sums: the peer writes them once too.
    const double vat = text::r2(net * 23 / 100);
    sums.bind(1, lp).bind(2, qty).bind(3, net).bind(4, vat).bind(5, text::r2(net + vat));
    sums.bind(6, value).run();
  });
  Stmt lines(db, "SELECT rowid, indeks, ilosc, cenaz, cenar, cenas, vat FROM dok ORDER BY rowid");
  Stmt number(db, "UPDATE num SET pz = pz + 1 WHERE magazyn = 1 RETURNING pz");
  Stmt entry(db,
             "INSERT INTO rej(data, num_ewid, time_rej, u_stamp, invoice_ne, invoice_dt,"
             " invoice_nr, dokument, rodzaj, kontrahent) VALUES(date('now'), ?1, time('now'),"
             " '', 0, '', '', 'PZ', 'PZ', 1)");
  Stmt values(db,
              "UPDATE rej SET wart_z = ?2, wart_r = ?2, wart_s = ?3, wart_t = ?2,"
              " vat_23 = ?4, wart_r_23 = ?2 WHERE num_ewid = ?1");
  Stmt stock(db, "SELECT stan FROM mg WHERE indeks = ?1");
  Stmt card(db,
            "UPDATE mg SET cenaz = (stan_wz + ?2 * ?3) / (stan + ?2), stan = stan + ?2,"
            " stan_wz = stan_wz + ?2 * ?3, stan_ws = stan_ws + ?2 * ?4,"
            " stan_dp = stan_dp + ?2, prm = prm + ?2, prr = prr + ?2,"
            " prm_wz = prm_wz + ?2 * ?3, prr_wz = prr_wz + ?2 * ?3,"
            " prm_ws = prm_ws + ?2 * ?4, prr_ws = prr_ws + ?2 * ?4, stan_wz_2 = stan_wz_2,"
            " prm_wz_2 = prm_wz_2, prr_wz_2 = prr_wz_2, cenad = ?3, zmm = max(zmm - ?2, 0),"
            " data_d = date('now'), last_dost = date('now') WHERE indeks = ?1");
  Stmt obr(db,
           "INSERT INTO obr VALUES(?1, ?2, 23, 'PZ', date('now'), ?3, time('now'), ?4, ?4,"
           " ?5, ?4, 'PLN', 1, '', 0, '', '', '', ?6, ?7, 0, '')");
  Stmt dsp(db,
           "INSERT INTO dsp VALUES(?1, date('now'), date('now'), 1, ?2, ?3, ?3, ?3, ?3, ?4,"
           " '', '', '', 0, '', '', '', time('now'))");
  Stmt head(db,
            "INSERT INTO dost VALUES(?1, ?2, 26, date('now'), date('now'), 1, 1, ?3, 'FV 1',"
            " date('now'), time('now'), '')");
  Stmt supplier(db, "UPDATE dst SET data_opr = date('now'), system_opr = 'QEL' WHERE kod = 1");
  Stmt done(db, "UPDATE head SET rejestr = 1, numer = ?1 WHERE id = 1");
  // Before the posting ours sums the document's lines by VAT rate for the
  // summary the clerk confirms, and counts them with their quantities for
  // the checks of the registration: the peer reads the same.
  Stmt summary(db, "SELECT vat, sum(round(ilosc * cenar, 2)) FROM dok GROUP BY vat");
  Stmt checks(db, "SELECT count(*), sum(abs(ilosc)), sum(indeks = 0) FROM dok");
  double checked = 0;
  post_s = seconds([&] {
    while (summary.row()) checked += summary.col(1);
    summary.reset();
    if (checks.row()) checked += checks.col(0) + checks.col(1) + checks.col(2);
    checks.reset();
    exec(db, "PRAGMA synchronous=FULL; BEGIN");
    const double nr = number.row() ? number.col(0) : 0;
    number.reset();
    entry.bind(1, nr).run();
    double wz = 0, ws = 0;
    int lp = 0;
    while (lines.row()) {
      const double ind = lines.col(1), il = lines.col(2), cz = lines.col(3), cs = lines.col(5);
      card.bind(1, ind).bind(2, il).bind(3, cz).bind(4, cs).run();
      const double stan = stock.bind(1, ind).row() ? stock.col(0) : 0;
      stock.reset();
      obr.bind(1, ind).bind(2, il).bind(3, nr).bind(4, cz).bind(5, cs).bind(6, ++lp);
      obr.bind(7, stan).run();
      dsp.bind(1, nr).bind(2, ind).bind(3, il).bind(4, cz).run();
      wz += il * cz, ws += il * cs;
    }
    lines.reset();
    values.bind(1, nr).bind(2, wz).bind(3, ws).bind(4, text::r2(wz * 0.23)).run();
    head.bind(1, nr).bind(2, nr).bind(3, text::r2(wz * 1.23)).run();
    supplier.run();
    done.bind(1, nr).run();
    exec(db, "COMMIT; PRAGMA synchronous=OFF");
  });
  if (checked <= 0) std::fprintf(stderr, "the peer's document has no lines\n");
  sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
  bench::print_peer_line(bench::cache_kib());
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
  std::vector<double> early, late;  // each line's time, for the medians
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
      if (i <= bucket) first += t, early.push_back(t);
      if (i > n - bucket) last += t, late.push_back(t);
    }
  });
  d.set("pole_dok", Value("FV 1"));
  d.set("pole_datas", Value(cx.clock().today()));
  d.set("pole_termin", Value(cx.clock().today()));
  d.payment_button('P');
  // The processor time of the posting besides its wall time: what is not
  // in it is waiting, most of it for the disk at the end.
  double sys_before = 0, sys_after = 0;
  const double cpu_before = cpu_seconds(&sys_before);
  const double post = seconds([&] {
    d.bt_rej_dok();
    d.bt_rej2();
  });
  const double post_cpu = cpu_seconds(&sys_after) - cpu_before;
  const bool ok =
      trade::var_flag(cx, "mm_rejestr") && s.reccount("OBR") == static_cast<uint32_t>(n);
  double sq_entry = 0, sq_post = 0;
  // QEL_BENCH_SIDE=ours leaves the peer out (its figures print as 0): for
  // profiling our side by itself.
  const char* side = std::getenv("QEL_BENCH_SIDE");
  if (!side || std::string(side) != "ours") sqlite_side(dir / "bench.sqlite", n, sq_entry, sq_post);
  std::printf("lines=%d posted=%s\n", n, ok ? "yes" : "NO");
  // The medians tell the growth of the work from a machine's passing load.
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  std::printf(
      "entry: ours %.2f s (per line: first tenth %.3f ms, last tenth %.3f ms, growth x%.1f "
      "for x%.1f lines; medians %.3f ms and %.3f ms, x%.1f), sqlite %.2f s, ratio=%.2f\n",
      entry, first / bucket * 1000, last / bucket * 1000, last / first,
      static_cast<double>(n) / bucket, median(early) * 1000, median(late) * 1000,
      median(late) / median(early), sq_entry, sq_entry / entry);
  std::printf("posting: ours %.0f lines/s, sqlite %.0f lines/s, ratio=%.2f\n", n / post,
              n / sq_post, (n / post) / (n / sq_post));
  std::printf("posting time: ours %.1f ms, of it on a processor %.1f ms (in the kernel %.1f ms)\n",
              post * 1000, post_cpu * 1000, (sys_after - sys_before) * 1000);
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
