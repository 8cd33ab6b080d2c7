// The catalogue's hot paths over 200,000 goods, each with a stock card:
// - paging the main window's grid (30 rows a page at spread positions, each
//   row with its price and stock text computed as the grid's columns do);
// - the search cascade run on every keystroke of typed producer codes;
// - the picker's row changes in no index order: the item's panel (card,
//   stock, margin) and its substitutes' closure with their stock, over
//   chains of five substitutes;
// - the picker's reverse list (items whose substitute code begins with a
//   typed text of 5 characters, at most 101);
// - a group's goods list over ranges of 1,000,000 index numbers;
// against SQLite doing the same lookups in the same run, with the same cache,
// mapping and indexes (the list table with LIST_TOW's columns and three
// tags, the picker's cursors with theirs), its goods, stock cards and list
// as wide as ours (wide_peer.h). Prints operations
// per second on both sides and ratio=<ours/SQLite> (higher is better for us).
// The group list, which empties the list before it fills it, is built
// kGroupRuns times by each side in turn once both sides have done the rest,
// each time with what ends it (our close, SQLite's COMMIT), and its line
// gives each side's median: one run each on a busy machine says little.
//   bench_catalogue [GOODS] [PAGES] [CODES] [WORKLOAD]
// WORKLOAD (paging, typing, rows, reverse, group) runs that one alone, for a
// profile of it.
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_kit.h"
#include "catalogue/main/catalogue_search.h"
#include "catalogue/picker/picker_panel.h"
#include "catalogue/picker/product_groups.h"
#include "catalogue/register_catalogue.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/vars/var_store.h"
#include "shell/lib/register_lib.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"
#include "wide_peer.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

constexpr int kPageRows = 30;
// Goods g and g+1 are substitutes unless g is a multiple of this: chains of 5.
constexpr int kChain = 5;
// The group's ranges: four of 250,000 index numbers.
constexpr double kRangeSpan = 250000;
constexpr int kRanges = 4;
constexpr int kGroupRuns = 3;

std::string only;  // the one workload run, or all when empty

bool want(const char* workload) {
  return only.empty() || only == workload;
}

bool paired(int g, int goods) {
  return g % kChain != 0 && g < goods;
}

// The rows the picker visits: spread over the indexes, not in their order.
int visited(int i, int goods) {
  return 1 + static_cast<int>((static_cast<long>(i) * 7919) % goods);
}

using qel::bench::seconds;

using qel::bench::code_of;

using qel::bench::fill;

bool build(Context& cx, int goods) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  auto add = [&](const trade::Fields& f) { return bench::add_row(s, f); };
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                for (int g = 1; g <= goods; ++g)
                  if (!add({{"indeks", Value(g, 0)},
                            {"kod_prod", Value(code_of(g))},
                            {"nazwa", Value("Towar " + std::to_string(g))},
                            {"vat", Value(23)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "ZAMIEN.DBF",
              [&] {
                for (int g = 1; g <= goods; ++g)
                  if (paired(g, goods) && !add({{"indeks", Value(g, 0)},
                                                {"kod_prod", Value(code_of(g))},
                                                {"indeks_z", Value(g + 1, 0)},
                                                {"kod_prod_z", Value(code_of(g + 1))},
                                                {"cenaz", Value(5)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "MAGAZYN.DBF", [&] {
           for (int g = 1; g <= goods; ++g)
             if (!add({{"indeks", Value(g, 0)},
                       {"stan", Value(g % 17)},
                       {"stan_dp", Value(g % 13)},
                       {"cenas", Value(10 + g % 100)},
                       {"cenaz", Value(7)}}))
               return false;
           return true;
         });
}

// One build of the group's list: its seconds and the goods listed.
struct GroupRun {
  double seconds = -1;
  int listed = 0;
};

struct Result {
  double paging = -1, typing = -1, rows = -1, reverse = -1;
  bool ok = false;
  // Our goods', stock cards' and list's fields, for a peer as wide as ours.
  store::Structure cn, mg, list;
  // The group's list built once more, its side kept open for it; and
  // whether that side reported nothing amiss after its runs.
  std::function<GroupRun()> group;
  std::function<bool()> clean = [] { return true; };
};

// Every workload run found something.
bool complete(double sum, int found, double shown) {
  return (!want("paging") || sum != 0) && (!want("typing") || found != 0) &&
         (!(want("rows") || want("reverse")) || shown != 0);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Result ours(const fs::path& folder, int goods, int pages, int codes) {
  if (!bench::fresh_folder(folder)) return {};
  // Kept past the return for the group's runs.
  const auto fc = std::make_shared<datagen::FolderContext>(folder);
  Context& cx = fc->cx;
  const double built = seconds([&] {
    if (!build(cx, goods)) std::exit(1);
  });
  std::printf("built %d goods with stock cards in %.2f s\n", goods, built);
  if (!bench::open_catalogue_station(cx, catalogue::register_catalogue)) return {};
  Result r;
  store::Session& s = *cx.session;
  store::WorkArea* cn = s.area("CN");
  store::WorkArea* mg = s.area("MG");
  if (!cn || !mg) return {};
  r.cn = cn->table->fields();
  r.mg = mg->table->fields();
  s.set_order(*cn, 1);
  ui::AliasGridSource src(cx, "CN");
  const int price = src.expression("test_cena(indeks, glob_cen)");
  const int stock = src.expression("test_stan(indeks, 'K')");
  if (price < 0 || stock < 0) return {};
  double sum = 0;
  if (want("paging"))
    r.paging = seconds([&] {
      for (int p = 0; p < pages; ++p) {
        const int64_t top = (static_cast<int64_t>(p) * 104729) % (goods - kPageRows);
        src.row_count();  // a refresh: the page is read afresh
        src.go_to_row(top);
        src.reading_screen(true);  // as the grid's paintEvent reads a screenful
        for (int i = 0; i < kPageRows; ++i) {
          const int64_t rec = src.record_at(top + i);
          sum += src.value(rec, price).text().size() + src.value(rec, stock).text().size();
        }
        src.reading_screen(false);
      }
    });
  int found = 0;
  if (want("typing"))
    r.typing = seconds([&] {
      for (int c = 0; c < codes; ++c) {
        const std::string code = code_of(1 + (c * 613) % goods);
        for (size_t n = 1; n <= code.size(); ++n)
          found += catalogue::p_seek(cx, code.substr(0, n)).found;
      }
    });
  // The picker: its two work cursors, a row change is a move of CN.
  if (!catalogue::create_substitute_cursors(cx)) return {};
  double shown = 0;
  s.set_order(*cn, 1);  // the search left CN on another tag
  if (want("rows"))
    r.rows = seconds([&] {
      for (int i = 0; i < codes; ++i) {
        if (!s.seek(*cn, Value(text::str(visited(i, goods), 8)))) std::exit(2);
        const catalogue::PanelData p = catalogue::read_panel(cx);
        catalogue::build_closure(cx, p.kod_prod);
        shown += p.stan + s.reccount(catalogue::kClosureCursor);
      }
    });
  if (want("reverse"))
    r.reverse = seconds([&] {
      for (int i = 0; i < codes; ++i) {
        catalogue::build_reverse(cx, code_of(visited(i, goods)).substr(0, 5));
        shown += s.reccount(catalogue::kReverseCursor);
      }
    });
  catalogue::close_substitute_cursors(cx);
  catalogue::ensure_group_zero(cx);
  if (!catalogue::save_group(cx, 1, "Wszystko do miliona")) return {};
  for (int k = 0; k < kRanges; ++k)
    catalogue::save_range(cx, 1, 0, 1 + k * kRangeSpan, (k + 1) * kRangeSpan);
  {
    // The list's fields, for the peer's list.
    store::UseOptions uo;
    uo.alias = "LISTFIELDS";
    uo.area = -1;
    const fs::path list = shell::settings::file_in(cx.data_dir(), "LIST_TOW.DBF");
    if (list.empty() || !s.use(list, uo)) return {};
    const int at = s.area_of("LISTFIELDS");
    r.list = s.area(at)->table->fields();
    s.close(at);
  }
  // The clerk sees the list when it is built; its close (when the clerk
  // moves on) writes what the list left in memory, as SQLite's COMMIT does.
  r.group = [fc] {
    GroupRun g;
    g.seconds = seconds([&] {
      g.listed = catalogue::build_group_list(fc->cx, 1).value_or(0);
      catalogue::close_group_list(fc->cx);
    });
    return g;
  };
  r.clean = [fc] { return fc->cx.errors().count() == 0; };
  if (!complete(sum, found, shown) || cx.errors().count() > 0) return {};
  r.ok = true;
  return r;
}

// --- SQLite doing the same lookups

Result sqlite(const fs::path& file, int goods, int pages, int codes, const store::Structure& cn,
              const store::Structure& mg, const store::Structure& list) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(bench::cache_kib()) + ";");
  bench::map_peer(db);
  // The goods and their stock cards as wide as ours, keyed by index.
  exec(db, bench::wide_create("goods", cn, "indeks") + bench::wide_create("card", mg, "indeks"));
  // The tags the cascade seeks: producer code, supplier's code, index,
  // info_1, info_2, name, substitute.
  exec(db,
       "CREATE TABLE pairs(kod_prod TEXT, kod_prod_z TEXT, dostawca INTEGER, cenaz REAL);"
       // The currency prices and the other branches' stock the grid's columns
       // look up on every row, empty as ours, with the tags ours seeks.
       "CREATE TABLE dew(indeks INTEGER, kod_prod TEXT, cenah REAL, cenar REAL, waluta TEXT,"
       " waluta_h TEXT, waluta_r TEXT);"
       "CREATE INDEX dew_1 ON dew(indeks);"
       "CREATE TABLE odz(indeks INTEGER, odz_0_ks REAL, odz_1_ks REAL, odz_2_ks REAL,"
       " odz_3_ks REAL, odz_4_ks REAL, kod_prod TEXT);"
       "CREATE INDEX odz_1 ON odz(kod_prod);");
  exec(db, "BEGIN");
  {
    bench::WideInsert g(db, "goods", cn), c(db, "card", mg);
    const int g_ind = g.at("indeks"), g_code = g.at("kod_prod"), g_name = g.at("nazwa"),
              g_vat = g.at("vat");
    const int c_ind = c.at("indeks"), c_stan = c.at("stan"), c_dp = c.at("stan_dp"),
              c_cenas = c.at("cenas"), c_cenaz = c.at("cenaz");
    for (int i = 1; i <= goods; ++i) {
      g.set(g_ind, i).set(g_code, code_of(i)).set(g_name, "Towar " + std::to_string(i));
      g.set(g_vat, 23).run();
      c.set(c_ind, i).set(c_stan, static_cast<double>(i % 17));
      c.set(c_dp, static_cast<double>(i % 13)).set(c_cenas, static_cast<double>(10 + i % 100));
      c.set(c_cenaz, 7.0).run();
    }
  }
  {
    Stmt z(db, "INSERT INTO pairs VALUES(?, ?, 0, 5)");
    for (int i = 1; i <= goods; ++i) {
      if (!paired(i, goods)) continue;
      const std::string a = code_of(i), b = code_of(i + 1);
      sqlite3_bind_text(z.st, 1, a.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(z.st, 2, b.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(z.st);
      sqlite3_reset(z.st);
    }
  }
  exec(db, "COMMIT");
  std::printf("row bytes: ours goods %zu, stock card %zu; sqlite goods %.0f, stock card %.0f%s\n",
              bench::record_bytes(cn), bench::record_bytes(mg), bench::peer_row_bytes(db, "goods"),
              bench::peer_row_bytes(db, "card"), bench::peer_trims() ? " (texts trimmed)" : "");
  // The register's two tags and the group's list.
  exec(db,
       "CREATE INDEX p_1 ON pairs(upper(kod_prod), upper(kod_prod_z));"
       "CREATE INDEX p_2 ON pairs(upper(kod_prod_z), upper(kod_prod));" +
           bench::wide_create("list", list, "indeks") +
           "CREATE INDEX list_to2 ON list(upper(kod_prod));"
           "CREATE INDEX list_to3 ON list(upper(nazwa));");
  for (const char* ix : {"kod_prod", "kod_dostaw", "info_1", "info_2", "nazwa", "zamiennik"})
    exec(db, ("CREATE INDEX g_" + std::string(ix) + " ON goods(upper(" + ix + "))").c_str());
  db = bench::reopen_peer(db, file, "PRAGMA synchronous=OFF;");
  // The picker's two work cursors, this connection's own.
  exec(db,
       "CREATE TEMP TABLE closure(kod_prod TEXT, indeks INTEGER, nazwa TEXT, lev INTEGER,"
       " stan REAL, stan_dp REAL);"
       "CREATE INDEX temp.zm1 ON closure(kod_prod);"
       "CREATE TEMP TABLE reverse(kod_prod_z TEXT, nazwa_z TEXT, indeks INTEGER, nazwa TEXT,"
       " kod_prod TEXT, cenaz REAL, stan REAL, stan_dp REAL);"
       "CREATE INDEX temp.zm2 ON reverse(kod_prod);");
  Result r;
  double sum = 0;
  {
    // A page: the rows in index order with what the price and stock columns
    // read for each: the goods' fields, the stock card's, the currency price
    // by index and the other branches' stock by producer code.
    Stmt page(db,
              "SELECT g.indeks, g.kod_prod, g.uzup, g.zestaw, g.typ_zest, g.vat, g.status_1,"
              " g.marza_2, c.indeks, c.stan, c.stan_dp, c.cenas, c.cenar, c.cenaz, c.stan_wz,"
              " c.cenad, c.stan_min, c.stan_max, d.cenar, d.cenah, d.waluta, d.waluta_h,"
              " d.waluta_r, o.odz_0_ks, o.odz_1_ks, o.odz_2_ks, o.odz_3_ks, o.odz_4_ks"
              " FROM goods g LEFT JOIN card c ON c.indeks = g.indeks"
              " LEFT JOIN dew d ON d.indeks = g.indeks LEFT JOIN odz o ON o.kod_prod = g.kod_prod"
              " WHERE g.indeks > ? ORDER BY g.indeks LIMIT ?");
    if (want("paging"))
      r.paging = seconds([&] {
        for (int p = 0; p < pages; ++p) {
          const int64_t top = (static_cast<int64_t>(p) * 104729) % (goods - kPageRows);
          sqlite3_bind_int64(page.st, 1, top);
          sqlite3_bind_int(page.st, 2, kPageRows);
          while (sqlite3_step(page.st) == SQLITE_ROW) {
            sqlite3_stmt* st = page.st;
            // The goods' fields, as the columns read them.
            const unsigned char* uzup = sqlite3_column_text(st, 2);
            if (uzup && uzup[0] == 'U') {
              sum += 6;
              continue;
            }
            const unsigned char* zestaw = sqlite3_column_text(st, 3);
            const unsigned char* typ = sqlite3_column_text(st, 4);
            const double vat = sqlite3_column_double(st, 5);
            const unsigned char* status = sqlite3_column_text(st, 6);
            const double marza = sqlite3_column_double(st, 7);
            std::string price = "---.--", stock = "---.--";
            if (sqlite3_column_type(st, 8) != SQLITE_NULL) {
              const double stan = sqlite3_column_double(st, 9), dp = sqlite3_column_double(st, 10);
              const double cenas = sqlite3_column_double(st, 11);
              const double cenaz = sqlite3_column_double(st, 13);
              const double cost = stan != 0    ? sqlite3_column_double(st, 14) / stan
                                  : cenaz != 0 ? cenaz
                                               : sqlite3_column_double(st, 15);
              double work = status && status[0] == 'M' ? cost / (1 - marza / 100) : cenas;
              // A currency price found overrides the card's.
              if (sqlite3_column_type(st, 18) != SQLITE_NULL && sqlite3_column_double(st, 18) != 0)
                work = sqlite3_column_double(st, 18);
              price = text::str(work, 10, 2);
              sum += sqlite3_column_double(st, 12) + sqlite3_column_double(st, 16) +
                     sqlite3_column_double(st, 17) + vat;
              if (zestaw && zestaw[0] == 'Z')
                stock = std::string(" zestaw (") + (typ ? reinterpret_cast<const char*>(typ) : "") +
                        ")";
              else if (stan == dp)
                stock = text::str(stan, 14, 2);
              else
                stock = "(" + text::alltrim(text::str(dp, 14, 2)) + ")/" +
                        text::alltrim(text::str(stan, 14, 2));
            }
            // The branches' figures are read when their row was found, as ours reads them.
            double others = 0;
            if (sqlite3_column_type(st, 23) != SQLITE_NULL)
              for (int b = 23; b <= 27; ++b) others += sqlite3_column_double(st, b);
            if (others > 0) stock += "*";
            sum += price.size() + stock.size();
          }
          sqlite3_reset(page.st);
        }
      });
  }
  int found = 0;
  {
    // The cascade: each step a prefix seek in one index until one finds.
    std::vector<Stmt*> steps;
    for (const char* ix : {"kod_prod", "kod_dostaw", "info_1", "info_2", "nazwa", "zamiennik"})
      steps.push_back(new Stmt(
          db, ("SELECT indeks FROM goods WHERE upper(" + std::string(ix) + ") >= ?1 AND upper(" +
               ix + ") < ?1 || char(255) ORDER BY upper(" + ix + ") LIMIT 1")
                  .c_str()));
    if (want("typing"))
      r.typing = seconds([&] {
        for (int c = 0; c < codes; ++c) {
          const std::string code = code_of(1 + (c * 613) % goods);
          for (size_t n = 1; n <= code.size(); ++n) {
            const std::string t = code.substr(0, n);
            for (Stmt* st : steps) {
              sqlite3_bind_text(st->st, 1, t.c_str(), -1, SQLITE_TRANSIENT);
              const bool hit = sqlite3_step(st->st) == SQLITE_ROW;
              sqlite3_reset(st->st);
              if (hit) {
                ++found;
                break;
              }
            }
          }
        }
      });
    for (Stmt* st : steps) delete st;
  }
  double shown = 0;
  {
    Stmt panel(db,
               "SELECT g.kod_prod, g.nazwa, g.vat, c.stan, c.stan_dp, c.cenas, c.cenaz FROM goods g"
               " LEFT JOIN card c ON c.indeks = g.indeks WHERE g.indeks = ?");
    Stmt pairs_of(db,
                  "SELECT kod_prod_z, cenaz FROM pairs WHERE upper(kod_prod) = upper(?)"
                  " ORDER BY upper(kod_prod), upper(kod_prod_z)");
    Stmt by_code(db, "SELECT indeks, nazwa FROM goods WHERE upper(kod_prod) = upper(?)");
    Stmt stock(db, "SELECT stan, stan_dp FROM card WHERE indeks = ?");
    Stmt add(db, "INSERT INTO closure VALUES(?, ?, ?, ?, 0, 0)");
    Stmt set_stock(db, "UPDATE closure SET stan = ?, stan_dp = ? WHERE rowid = ?");
    Stmt rows(db, "SELECT rowid, indeks FROM closure");
    auto text_of = [](Stmt& st, int col) {
      const unsigned char* t = sqlite3_column_text(st.st, col);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    std::vector<std::string> listed;
    std::function<void(const std::string&, int)> expand = [&](const std::string& code, int lev) {
      std::vector<std::string> next;
      sqlite3_bind_text(pairs_of.st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(pairs_of.st) == SQLITE_ROW) next.push_back(text_of(pairs_of, 0));
      sqlite3_reset(pairs_of.st);
      for (const std::string& z : next) {
        if (std::find(listed.begin(), listed.end(), z) != listed.end()) continue;
        listed.push_back(z);
        sqlite3_bind_text(by_code.st, 1, z.c_str(), -1, SQLITE_TRANSIENT);
        const bool hit = sqlite3_step(by_code.st) == SQLITE_ROW;
        sqlite3_bind_text(add.st, 1, z.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(add.st, 2, hit ? sqlite3_column_int64(by_code.st, 0) : 0);
        sqlite3_bind_text(add.st, 3, hit ? text_of(by_code, 1).c_str() : "---", -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(add.st, 4, lev);
        sqlite3_reset(by_code.st);
        sqlite3_step(add.st);
        sqlite3_reset(add.st);
        if (lev < 10) expand(z, lev + 1);
      }
    };
    if (want("rows"))
      r.rows = seconds([&] {
        for (int i = 0; i < codes; ++i) {
          sqlite3_bind_int(panel.st, 1, visited(i, goods));
          if (sqlite3_step(panel.st) != SQLITE_ROW) std::exit(3);
          const std::string code = text_of(panel, 0);
          shown += sqlite3_column_double(panel.st, 3);
          sqlite3_reset(panel.st);
          exec(db, "DELETE FROM closure");
          listed.clear();
          expand(code, 0);
          std::vector<std::pair<int64_t, int64_t>> at;
          while (sqlite3_step(rows.st) == SQLITE_ROW)
            at.emplace_back(sqlite3_column_int64(rows.st, 0), sqlite3_column_int64(rows.st, 1));
          sqlite3_reset(rows.st);
          for (const auto& [row, ind] : at) {
            sqlite3_bind_int64(stock.st, 1, ind);
            const bool hit = sqlite3_step(stock.st) == SQLITE_ROW;
            sqlite3_bind_double(set_stock.st, 1, hit ? sqlite3_column_double(stock.st, 0) : 0);
            sqlite3_bind_double(set_stock.st, 2, hit ? sqlite3_column_double(stock.st, 1) : 0);
            sqlite3_bind_int64(set_stock.st, 3, row);
            sqlite3_reset(stock.st);
            sqlite3_step(set_stock.st);
            sqlite3_reset(set_stock.st);
          }
          shown += static_cast<double>(at.size());
        }
      });
    // Reverse list: the register by substitute code, each first code's card and the substitute's
    // name.
    Stmt rev(db,
             "SELECT kod_prod, kod_prod_z, cenaz FROM pairs WHERE upper(kod_prod_z) >= ?1 AND"
             " upper(kod_prod_z) < ?1 || char(255) ORDER BY upper(kod_prod_z), upper(kod_prod)");
    Stmt add_rev(db, "INSERT INTO reverse VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    if (want("reverse"))
      r.reverse = seconds([&] {
        for (int i = 0; i < codes; ++i) {
          const std::string t = code_of(visited(i, goods)).substr(0, 5);
          exec(db, "DELETE FROM reverse");
          int added = 0;
          sqlite3_bind_text(rev.st, 1, t.c_str(), -1, SQLITE_TRANSIENT);
          while (added < 101 && sqlite3_step(rev.st) == SQLITE_ROW) {
            const std::string first = text_of(rev, 0), z = text_of(rev, 1);
            sqlite3_bind_text(by_code.st, 1, first.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(by_code.st) != SQLITE_ROW) {
              sqlite3_reset(by_code.st);
              continue;
            }
            const int64_t ind = sqlite3_column_int64(by_code.st, 0);
            const std::string name = text_of(by_code, 1);
            sqlite3_reset(by_code.st);
            sqlite3_bind_text(by_code.st, 1, z.c_str(), -1, SQLITE_TRANSIENT);
            const std::string name_z =
                sqlite3_step(by_code.st) == SQLITE_ROW ? text_of(by_code, 1) : "";
            sqlite3_reset(by_code.st);
            sqlite3_bind_text(add_rev.st, 1, z.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(add_rev.st, 2, name_z.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(add_rev.st, 3, ind);
            sqlite3_bind_text(add_rev.st, 4, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(add_rev.st, 5, first.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(add_rev.st, 6, sqlite3_column_double(rev.st, 2));
            sqlite3_bind_int64(stock.st, 1, ind);
            const bool card = sqlite3_step(stock.st) == SQLITE_ROW;
            sqlite3_bind_double(add_rev.st, 7, card ? sqlite3_column_double(stock.st, 0) : 0);
            sqlite3_bind_double(add_rev.st, 8, card ? sqlite3_column_double(stock.st, 1) : 0);
            sqlite3_reset(stock.st);
            sqlite3_step(add_rev.st);
            sqlite3_reset(add_rev.st);
            ++added;
          }
          sqlite3_reset(rev.st);
          shown += added;
        }
      });
  }
  // The group's list: emptied, then each range's goods with their stock,
  // every other column of the list its blank, in one transaction. The
  // connection stays open for the group's runs.
  struct Peer {
    sqlite3* db;
    Stmt range, count;
    Peer(sqlite3* d, const std::string& insert)
        : db(d), range(d, insert.c_str()), count(d, "SELECT count(*) FROM list") {}
    ~Peer() {
      range.reset();
      sqlite3_finalize(std::exchange(range.st, nullptr));
      sqlite3_finalize(std::exchange(count.st, nullptr));
      sqlite3_close(db);
    }
  };
  const std::vector<std::pair<std::string, std::string>> listed_as = {
      {"indeks", "g.indeks"},
      {"nazwa", "g.nazwa"},
      {"kod_prod", "g.kod_prod"},
      {"kod_dostaw", "substr(g.kod_dostaw, 1, 18)"},
      {"vat", "g.vat"},
      {"dostawca", "g.dostawca"},
      {"grupa", "substr(g.uzup || '          ', 3, 2)"},
      {"dzial", "g.indeks / 10000"},
      {"uzup", "g.uzup"},
      {"producent", "g.producent"},
      {"stan", "coalesce(c.stan, 0)"},
      {"stan_wz", "coalesce(c.stan_wz, 0)"},
      {"cenaz", "coalesce(c.cenaz, 0)"}};
  std::string values;
  for (const store::FieldDef& f : list) {
    const std::string col = text::lower(f.name);
    std::string v;
    for (const auto& [name, expr] : listed_as)
      if (name == col) v = expr;
    if (v.empty())
      v = bench::is_text_field(f) || bench::is_memo_field(f) ? "'" + bench::peer_text(f, "") + "'"
                                                             : "0";
    values += (values.empty() ? "" : ", ") + v;
  }
  const auto peer = std::make_shared<Peer>(
      db, "INSERT OR IGNORE INTO list(" + bench::wide_columns(list) + ") SELECT " + values +
              " FROM goods g LEFT JOIN card c ON c.indeks = g.indeks WHERE g.indeks BETWEEN ? AND"
              " ? ORDER BY g.indeks");
  r.group = [peer] {
    GroupRun g;
    g.seconds = seconds([&] {
      exec(peer->db, "BEGIN; DELETE FROM list;");
      for (int k = 0; k < kRanges; ++k) {
        sqlite3_bind_double(peer->range.st, 1, 1 + k * kRangeSpan);
        sqlite3_bind_double(peer->range.st, 2, (k + 1) * kRangeSpan);
        sqlite3_step(peer->range.st);
        sqlite3_reset(peer->range.st);
      }
      exec(peer->db, "COMMIT");
    });
    if (peer->count.row()) g.listed = sqlite3_column_int(peer->count.st, 0);
    peer->count.reset();
    return g;
  };
  if (!complete(sum, found, shown)) return {};
  r.ok = true;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int goods = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int pages = argc > 2 ? std::atoi(argv[2]) : 500;
  const int codes = argc > 3 ? std::atoi(argv[3]) : 1000;
  if (argc > 4) only = argv[4];
  bench::print_peer_line(bench::cache_kib());
  const fs::path base =
      fs::temp_directory_path() / ("qel-bench-catalogue-" + std::to_string(getpid()));
  fs::create_directories(base);
  Result a = ours(base / "data", goods, pages, codes);
  Result b =
      a.ok ? sqlite(base / "catalogue.db", goods, pages, codes, a.cn, a.mg, a.list) : Result{};
  // The group's runs, the sides taking turns at going first.
  std::vector<double> ours_group, peer_group;
  int listed = 0, peer_listed = 0;
  if (a.ok && b.ok && want("group"))
    for (int i = 0; i < kGroupRuns; ++i) {
      const bool ours_first = i % 2 == 0;
      for (Result* side : {ours_first ? &a : &b, ours_first ? &b : &a}) {
        const GroupRun g = side->group();
        (side == &a ? ours_group : peer_group).push_back(g.seconds);
        (side == &a ? listed : peer_listed) = g.listed;
        if (g.listed == 0) side->ok = false;
      }
    }
  const bool ok = a.ok && b.ok && a.clean();
  // Both sides closed before their files go.
  for (Result* side : {&a, &b}) side->group = nullptr, side->clean = nullptr;
  fs::remove_all(base);
  if (!ok) {
    std::fprintf(stderr, "the run failed\n");
    return 1;
  }
  const double rows = double(pages) * kPageRows;
  if (want("paging"))
    std::printf("paging: ours %.0f rows/s, sqlite %.0f rows/s, ratio=%.2f\n", rows / a.paging,
                rows / b.paging, b.paging / a.paging);
  if (want("typing"))
    std::printf("typing: ours %.0f keys/s, sqlite %.0f keys/s, ratio=%.2f\n",
                codes * 7.0 / a.typing, codes * 7.0 / b.typing, b.typing / a.typing);
  if (want("rows"))
    std::printf("picker rows: ours %.0f rows/s, sqlite %.0f rows/s, ratio=%.2f\n", codes / a.rows,
                codes / b.rows, b.rows / a.rows);
  if (want("reverse"))
    std::printf("reverse list: ours %.0f lists/s, sqlite %.0f lists/s, ratio=%.2f\n",
                codes / a.reverse, codes / b.reverse, b.reverse / a.reverse);
  if (want("group")) {
    const double ours_s = median(ours_group), peer_s = median(peer_group);
    const auto runs = [](const std::vector<double>& v) {
      std::string out;
      char t[32];
      for (const double x : v) {
        std::snprintf(t, sizeof t, "%s%.3f", out.empty() ? "" : "/", x);
        out += t;
      }
      return out;
    };
    std::printf(
        "group list (median of %d, with close/commit): ours %.3f s (%s), sqlite %.3f s (%s) for"
        " %d goods (%d listed by ours), ratio=%.2f\n",
        kGroupRuns, ours_s, runs(ours_group).c_str(), peer_s, runs(peer_group).c_str(), peer_listed,
        listed, peer_s / ours_s);
  }
  return 0;
}
