// The counter sale's hot paths over GOODS goods with stock cards, against
// SQLite doing the same work in the same run:
//  - the lookup at every keystroke while codes are typed (seeks on the
//    producer code, index, info_1 and name tags until one finds);
//  - "Szukaj", a scan of the goods for a text none of them holds;
//  - the posting of LINES waiting receipt lines (ten a receipt) as DS
//    documents: stock checked, entry and turnover lines appended, book stock
//    lowered, the lines removed.
// Both sides get the same cache budget and indexes, one transaction per
// receipt (ours posts one receipt at a time), and the posting's end forced
// to disk (ours flushes its tables there; SQLite's last receipt commits
// with synchronous=FULL, its earlier ones with OFF). SQLite reads and
// writes what ours does: the kit mark and stock of each line's goods, the
// card's stock, values, sales counters and average costs, the turnover line
// with its costs and the stock left, the entry and then its values. Prints
// the rates and ratio=<SQLite time / ours> (higher is better for us).
//   bench_pos_counter [GOODS] [CODES] [LINES]
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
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
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/text/rounding.h"
#include "platform/vars/var_store.h"
#include "pos/counter/counter_sale.h"
#include "pos/counter/receipt_payment.h"
#include "pos/counter/receipt_posting.h"
#include "pos/register_pos.h"
#include "shell/lib/register_lib.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

constexpr int kLinesPerReceipt = 10;
constexpr int kScans = 3;

using qel::bench::seconds;

using qel::bench::code_of;

// The goods typed and sold: spread over the table.
int goods_at(int n, int goods) {
  return 1 + static_cast<int>((static_cast<long>(n) * 613) % goods);
}

long cache_kib() {
  const cdx::IndexOptions o;
  return static_cast<long>(
      (o.cache_pages * 512 + o.cache_nodes * 2048 + store::RecordCache::kDefaultBudget) / 1024);
}

struct Result {
  double typing = -1, scan = -1, posting = -1;
  long keys = 0;
};

bool fill(store::Session& s, const fs::path& file, int goods, bool cards) {
  store::UseOptions uo;
  uo.alias = "FILL";
  uo.mode = store::OpenMode::Exclusive;
  uo.area = 32000;
  if (!s.use(file, uo)) return false;
  bool ok = true;
  for (int g = 1; ok && g <= goods; ++g) {
    trade::Fields f = cards ? trade::Fields{{"indeks", Value(g, 0)},
                                            {"stan", Value(1000.0)},
                                            {"stan_dp", Value(1000.0)},
                                            {"cenas", Value(10.0 + g % 100)}}
                            : trade::Fields{{"indeks", Value(g, 0)},
                                            {"kod_prod", Value(code_of(g))},
                                            {"nazwa", Value("Towar " + std::to_string(g))},
                                            {"info_1", Value("I" + std::to_string(g))},
                                            {"jedn_miary", Value("szt")},
                                            {"vat", Value(23)}};
    ok = s.append_blank("FILL") && s.replace("FILL", f);
  }
  s.close(32000);
  return ok;
}

Result ours(const fs::path& folder, int goods, int codes, int lines) {
  if (!bench::fresh_folder(folder)) return {};
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  store::Session& s = *cx.session;
  if (!fill(s, folder / "CENNIK.DBF", goods, false) ||
      !fill(s, folder / "MAG_01" / "MAGAZYN.DBF", goods, true))
    return {};
  data::register_data(cx.registry());
  shell::lib::register_shell_lib(cx.registry());
  shell::settings::declare_program_vars(cx);
  shell::settings::declare_group(cx, shell::settings::groups::kFisk);
  trade::register_trade(cx.registry());
  pos::register_pos(cx.registry());
  for (const auto& [n, v] : std::vector<std::pair<const char*, Value>>{{"mag_akt", Value(1)},
                                                                       {"has_user", Value("AB")},
                                                                       {"has_status", Value("L")},
                                                                       {"has_rabat_t", Value(0)},
                                                                       {"fisk_opc", Value("N")},
                                                                       {"glob_cen", Value("D")}})
    cx.vars->set(n, v);
  if (!pos::lada_open(cx)) return {};
  Result r;
  int found = 0;
  r.typing = seconds([&] {
    for (int c = 0; c < codes; ++c) {
      const std::string code = code_of(goods_at(c, goods));
      for (size_t n = 1; n <= code.size(); ++n) {
        pos::lada_lookup(cx, code.substr(0, n));
        found += !pos::counter_sale(cx).search_red;
        ++r.keys;
      }
    }
  });
  pos::CounterSale& c = pos::counter_sale(cx);
  r.scan = seconds([&] {
    for (int i = 0; i < kScans; ++i) {
      c.search = "NIKT TEGO NIE MA";
      c.restart = true;
      if (pos::lada_szukaj(cx)) std::exit(1);
    }
  });
  // the waiting lines, recorded as the counter records them
  for (int n = 0; n < lines; ++n) {
    pos::lada_lookup(cx, code_of(goods_at(n, goods)));
    if (!pos::lada_add(cx)) return {};
    if ((n + 1) % kLinesPerReceipt == 0 && !pos::record_receipt(cx, 0)) return {};
  }
  fc.dialogs->answer(ui::Answer::Yes);
  pos::PostingView v;
  if (!pos::rej_par_check(cx, v) || !v.can_post) return {};
  bool posted = false;
  r.posting = seconds([&] { posted = pos::rej_par_post(cx, v); });
  if (!posted || found == 0 || s.reccount("PAR") == 0) return r.posting = -1, r;
  return r;
}

Result sqlite(const fs::path& file, int goods, int codes, int lines) {
  sqlite3* db = bench::open_peer(
      file, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-" +
                std::to_string(cache_kib()) + ";");
  exec(db,
       "CREATE TABLE cn(indeks INTEGER, kod_prod TEXT, nazwa TEXT, info_1 TEXT, kod_dostaw TEXT,"
       " jedn_miary TEXT, vat INTEGER, zestaw TEXT);"
       // the card's fields ours changes at a sale: stock and its values,
       // the sales counters, the average costs
       "CREATE TABLE mg(indeks INTEGER, stan REAL, stan_dp REAL, cenas REAL, stan_wz REAL,"
       " stan_ws REAL, stan_wz_2 REAL, spm REAL, spr REAL, spm_wz REAL, spr_wz REAL, spm_ws REAL,"
       " spr_ws REAL, spm_wz_2 REAL, spr_wz_2 REAL, cenaz REAL, cenaz_bis REAL);"
       "CREATE TABLE par(sprzedawca TEXT, paragon TEXT, indeks INTEGER, ilosc REAL, cenar REAL,"
       " vat INTEGER);"
       "CREATE TABLE rej(data TEXT, num_ewid INTEGER, time_rej TEXT, u_stamp TEXT,"
       " invoice_ne REAL, invoice_dt TEXT, invoice_nr TEXT, dokument TEXT, rodzaj TEXT,"
       " kontrahent REAL, wart_z REAL, wart_r REAL, wart_s REAL, vat_23 REAL, wart_r_23 REAL);"
       "CREATE TABLE obr(indeks INTEGER, ilosc REAL, vat REAL, rodzaj TEXT, data TEXT,"
       " num_ewid INTEGER, time_rej TEXT, cenaz REAL, cenar REAL, cenas REAL, kontrahent REAL,"
       " stan REAL, status TEXT, subkonto REAL, u_stamp TEXT);");
  exec(db, "BEGIN");
  {
    Stmt g(db, "INSERT INTO cn VALUES(?, ?, ?, ?, '', 'szt', 23, '')");
    Stmt m(db,
           "INSERT INTO mg VALUES(?, 1000, 1000, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    for (int i = 1; i <= goods; ++i) {
      g.bind(1, i)
          .bind(2, code_of(i))
          .bind(3, "Towar " + std::to_string(i))
          .bind(4, "I" + std::to_string(i))
          .run();
      m.bind(1, i).bind(2, 10.0 + i % 100).run();
    }
  }
  exec(db, "COMMIT");
  // the tags the counter seeks, the stock cards' and the register's
  exec(
      db,
      "CREATE INDEX cn2 ON cn(upper(kod_prod)); CREATE INDEX cn1 ON cn(indeks);"
      " CREATE INDEX cn3 ON cn(upper(substr(info_1, 1, 20))); CREATE INDEX cn4 ON cn(upper(nazwa));"
      " CREATE INDEX mg1 ON mg(indeks); CREATE INDEX par1 ON par(sprzedawca, paragon);"
      // the register's three tags and the turnover's four, as ours keeps them
      " CREATE INDEX rejestr1 ON rej(data);"
      " CREATE INDEX rejestr2 ON rej(num_ewid, data, time_rej, u_stamp);"
      " CREATE INDEX rejestr3 ON rej(invoice_ne, invoice_dt, invoice_nr);"
      " CREATE INDEX obroty1 ON obr(indeks, data);"
      " CREATE INDEX obroty2 ON obr(kontrahent, indeks, data);"
      " CREATE INDEX obroty3 ON obr(rodzaj, data, indeks, subkonto);"
      " CREATE INDEX obroty4 ON obr(num_ewid, data, time_rej, u_stamp);");
  Result r;
  int found = 0;
  {
    Stmt code(db,
              "SELECT indeks FROM cn WHERE upper(kod_prod) >= ?1 AND upper(kod_prod) < ?1 ||"
              " char(255) ORDER BY upper(kod_prod) LIMIT 1");
    Stmt index(db, "SELECT indeks FROM cn WHERE indeks = ?1 LIMIT 1");
    Stmt info(db, "SELECT indeks FROM cn WHERE upper(substr(info_1, 1, 20)) = ?1 LIMIT 1");
    Stmt name(db,
              "SELECT indeks FROM cn WHERE upper(nazwa) >= ?1 AND upper(nazwa) < ?1 || char(255)"
              " ORDER BY upper(nazwa) LIMIT 1");
    auto hit = [](Stmt& st) {
      const bool h = st.row();
      st.reset();
      return h;
    };
    r.typing = seconds([&] {
      for (int c = 0; c < codes; ++c) {
        const std::string t = code_of(goods_at(c, goods));
        for (size_t n = 1; n <= t.size(); ++n) {
          const std::string p = t.substr(0, n);
          const bool h = hit(code.bind(1, p)) || hit(index.bind(1, std::atof(p.c_str()))) ||
                         hit(info.bind(1, p)) || hit(name.bind(1, p));
          found += h;
          ++r.keys;
        }
      }
    });
  }
  {
    Stmt scan(db,
              "SELECT indeks FROM cn WHERE instr(upper(nazwa || kod_prod || kod_dostaw ||"
              " printf('%8d', indeks) || info_1), ?1) > 0 ORDER BY upper(kod_prod) LIMIT 1");
    r.scan = seconds([&] {
      for (int i = 0; i < kScans; ++i) {
        if (scan.bind(1, std::string("NIKT TEGO NIE MA")).row()) std::exit(1);
        scan.reset();
      }
    });
  }
  exec(db, "BEGIN");
  {
    Stmt put(db, "INSERT INTO par VALUES('AB', ?, ?, 1, ?, 23)");
    for (int n = 0; n < lines; ++n) {
      const int g = goods_at(n, goods);
      put.bind(1, std::to_string(n / kLinesPerReceipt)).bind(2, g).bind(3, 10.0 + g % 100).run();
    }
  }
  exec(db, "COMMIT");
  {
    Stmt receipts(db, "SELECT DISTINCT sprzedawca, paragon FROM par ORDER BY sprzedawca, paragon");
    Stmt of(db, "SELECT indeks, ilosc, cenar FROM par WHERE sprzedawca = ?1 AND paragon = ?2");
    // Ours reads whether each line's goods are a kit before it posts them.
    Stmt kit(db, "SELECT zestaw FROM cn WHERE indeks = ?1");
    Stmt stock(db, "SELECT stan, stan_wz, stan_wz_2 FROM mg WHERE indeks = ?1");
    Stmt entry(db,
               "INSERT INTO rej(data, num_ewid, time_rej, u_stamp, invoice_ne, invoice_dt,"
               " invoice_nr, dokument, rodzaj, kontrahent) VALUES(date('now'), (SELECT"
               " IFNULL(MAX(num_ewid), 0) + 1 FROM rej), time('now'), '', 0, '', '', ?1, 'DS', 0)");
    Stmt line(db,
              "INSERT INTO obr VALUES(?1, ?2, 23, 'DS', date('now'), (SELECT MAX(num_ewid) FROM"
              " rej), time('now'), ?4, ?3, ?3, 9999, ?5, '', 0, '')");
    // The card as ours writes it at a sale: stock, values at the average
    // cost, sales counters, the average costs of what is left.
    Stmt lower(db,
               "UPDATE mg SET stan = stan - ?2, stan_wz = stan_wz - ?2 * ?4,"
               " stan_ws = stan_ws - ?2 * ?3, stan_wz_2 = stan_wz_2 - ?2 * ?5,"
               " spm = spm + ?2, spr = spr + ?2, spm_wz = spm_wz + ?2 * ?4,"
               " spr_wz = spr_wz + ?2 * ?4, spm_ws = spm_ws + ?2 * ?3, spr_ws = spr_ws + ?2 * ?3,"
               " spm_wz_2 = spm_wz_2 + ?2 * ?5, spr_wz_2 = spr_wz_2 + ?2 * ?5,"
               " cenaz = CASE WHEN stan - ?2 <> 0 THEN round(abs((stan_wz - ?2 * ?4) /"
               " (stan - ?2)), 3) ELSE cenaz END, cenaz_bis = CASE WHEN stan - ?2 <> 0 THEN"
               " round(abs((stan_wz_2 - ?2 * ?5) / (stan - ?2)), 3) ELSE cenaz_bis END"
               " WHERE indeks = ?1");
    // The entry's values once its lines are in, as ours writes them.
    Stmt values(db,
                "UPDATE rej SET wart_z = ?1, wart_r = ?2, wart_s = ?2, vat_23 = ?3,"
                " wart_r_23 = ?2 WHERE rowid = ?4");
    Stmt gone(db, "DELETE FROM par WHERE sprzedawca = ?1 AND paragon = ?2");
    r.posting = seconds([&] {
      std::vector<std::pair<std::string, std::string>> ids;
      while (receipts.row())
        ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(receipts.st, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(receipts.st, 1)));
      receipts.reset();
      for (const auto& [seller, id] : ids) {
        // Ours writes its tables to disk once the receipts are posted: the
        // peer's last commit goes to disk, and with it all before it.
        if (&id == &ids.back().second) exec(db, "PRAGMA synchronous=FULL");
        exec(db, "BEGIN");
        struct L {
          double ind, qty, price;
        };
        std::vector<L> ls;
        of.bind(1, seller).bind(2, id);
        while (of.row()) ls.push_back({of.col(0), of.col(1), of.col(2)});
        of.reset();
        for (const L& l : ls) {
          if (kit.bind(1, l.ind).row()) {
            const unsigned char* z = sqlite3_column_text(kit.st, 0);
            if (z && z[0] == 'Z') std::exit(1);  // the goods here are no kits
          }
          kit.reset();
          if (!stock.bind(1, l.ind).row() || stock.col(0) < l.qty) std::exit(1);
          stock.reset();
        }
        entry.bind(1, seller + id).run();
        const sqlite3_int64 at = sqlite3_last_insert_rowid(db);
        double cost = 0, value = 0;
        for (const L& l : ls) {
          if (!stock.bind(1, l.ind).row()) std::exit(1);
          const double stan = stock.col(0);
          const double c = stan != 0 ? text::r3(std::fabs(stock.col(1) / stan)) : 0;
          const double c2 = stan != 0 ? text::r3(std::fabs(stock.col(2) / stan)) : 0;
          stock.reset();
          lower.bind(1, l.ind).bind(2, l.qty).bind(3, l.price).bind(4, c).bind(5, c2).run();
          line.bind(1, l.ind).bind(2, l.qty).bind(3, l.price).bind(4, c).bind(5, stan - l.qty);
          line.run();
          cost += l.qty * c, value += l.qty * l.price;
        }
        values.bind(1, text::r2(cost)).bind(2, text::r2(value)).bind(3, text::r2(value * 0.23));
        sqlite3_bind_int64(values.st, 4, at);
        values.run();
        gone.bind(1, seller).bind(2, id).run();
        exec(db, "COMMIT");
      }
    });
  }
  {
    // The peer's work done whole: every line a turnover line, every entry
    // its values, the waiting list empty (a statement that did not prepare
    // would leave its work undone and the time short).
    Stmt n(db,
           "SELECT (SELECT count(*) FROM obr), (SELECT count(*) FROM rej WHERE wart_r > 0),"
           " (SELECT count(*) FROM par), (SELECT count(*) FROM mg WHERE spm > 0)");
    if (!n.row() || n.col(0) != lines || n.col(1) != lines / kLinesPerReceipt || n.col(2) != 0 ||
        n.col(3) == 0)
      found = 0;
  }
  sqlite3_close(db);
  if (found == 0) return {};
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int goods = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int codes = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int lines = argc > 3 ? std::atoi(argv[3]) : 2000;
  std::printf(
      "durability: the posting's end forced to disk on both sides (ours FLUSH, sqlite's last"
      " receipt synchronous=FULL), nothing else forced\n");
  // A folder of this run's own: two runs at once on one machine would
  // otherwise post into each other's tables.
  const fs::path base =
      fs::temp_directory_path() / ("qel-bench-pos-counter-" + std::to_string(getpid()));
  fs::create_directories(base);
  const Result a = ours(base / "data", goods, codes, lines);
  const Result b = sqlite(base / "counter.db", goods, codes, lines);
  fs::remove_all(base);
  if (a.typing < 0 || a.posting < 0 || b.typing < 0 || b.posting < 0) {
    std::fputs("bench_pos_counter: a workload did not finish\n", stderr);
    return 1;
  }
  std::printf("typing:  ours %.0f keys/s, sqlite %.0f keys/s, ratio=%.2f\n", a.keys / a.typing,
              b.keys / b.typing, b.typing / a.typing);
  std::printf("szukaj:  ours %.0f goods/s, sqlite %.0f goods/s, ratio=%.2f\n",
              double(goods) * kScans / a.scan, double(goods) * kScans / b.scan, b.scan / a.scan);
  std::printf("posting: ours %.0f lines/s, sqlite %.0f lines/s, ratio=%.2f\n", lines / a.posting,
              lines / b.posting, b.posting / a.posting);
  return 0;
}
