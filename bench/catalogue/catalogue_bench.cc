// The main window's hot paths over a catalogue of 200,000 goods, each with
// a stock card: paging the grid (30 rows a page at spread positions, each
// row with its price and stock text computed as the grid's columns do) and
// the search cascade run on every keystroke of typed producer codes; against
// SQLite doing the same lookups in the same run. Prints rows or keystrokes
// per second on both sides and ratio=<ours/SQLite> (higher is better for us).
//   bench_catalogue [GOODS] [PAGES] [CODES]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/main/catalogue_search.h"
#include "catalogue/register.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/vars/var_store.h"
#include "shell/lib/register.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "trade/header_sets.h"
#include "trade/register.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::Stmt;

constexpr int kPageRows = 30;

using SteadyClock = std::chrono::steady_clock;

double seconds(const std::function<void()>& fn) {
  auto t0 = SteadyClock::now();
  fn();
  return std::chrono::duration<double>(SteadyClock::now() - t0).count();
}

// Producer codes spread over the key space: "K" + digits in a shuffled order.
std::string code_of(int g) {
  const long k = (static_cast<long>(g) * 7919) % 1000003;
  return "K" + std::to_string(k);
}

bool fill(store::Session& s, const fs::path& file, const std::function<bool()>& rows) {
  store::UseOptions uo;
  uo.alias = "FILL";
  uo.mode = store::OpenMode::Exclusive;
  uo.area = 32000;
  if (!s.use(file, uo)) return false;
  const bool ok = rows();
  s.close(32000);
  return ok;
}

bool build(Context& cx, int goods) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  auto add = [&](const trade::Fields& f) { return s.append_blank("FILL") && s.replace("FILL", f); };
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

bool open_station(Context& cx) {
  data::register_data(cx.registry());
  shell::lib::register_shell_lib(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return false;
  trade::register_trade(cx.registry());
  catalogue::register_catalogue(cx.registry());
  trade::init_mag(cx);
  return true;
}

struct Result {
  double paging = -1, typing = -1;
};

Result ours(const fs::path& folder, int goods, int pages, int codes) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    datagen::FolderContext verify(folder);
    data::check_sys(verify.cx, 2);
    if (verify.ends != 1) return {};
  }
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const double built = seconds([&] {
    if (!build(cx, goods)) std::exit(1);
  });
  std::printf("built %d goods with stock cards in %.2f s\n", goods, built);
  if (!open_station(cx)) return {};
  Result r;
  store::Session& s = *cx.session;
  store::WorkArea* cn = s.area("CN");
  s.set_order(*cn, 1);
  ui::AliasGridSource src(cx, "CN");
  const int price = src.expression("test_cena(indeks, glob_cen)");
  const int stock = src.expression("test_stan(indeks, 'K')");
  if (price < 0 || stock < 0) return {};
  double sum = 0;
  r.paging = seconds([&] {
    for (int p = 0; p < pages; ++p) {
      const int64_t top = (static_cast<int64_t>(p) * 104729) % (goods - kPageRows);
      src.row_count();  // a refresh: the page is read afresh
      src.go_to_row(top);
      store::ReadHold painting(s);  // as the grid paints a screenful
      for (int i = 0; i < kPageRows; ++i) {
        const int64_t rec = src.record_at(top + i);
        sum += src.value(rec, price).text().size() + src.value(rec, stock).text().size();
      }
    }
  });
  int found = 0;
  r.typing = seconds([&] {
    for (int c = 0; c < codes; ++c) {
      const std::string code = code_of(1 + (c * 613) % goods);
      for (size_t n = 1; n <= code.size(); ++n)
        found += catalogue::p_seek(cx, code.substr(0, n)).found;
    }
  });
  if (sum == 0 || found == 0 || cx.errors().count() > 0) return {};
  return r;
}

// --- SQLite doing the same lookups

Result sqlite(const fs::path& file, int goods, int pages, int codes) {
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;");
  // The tags the cascade seeks: producer code, supplier's code, index,
  // info_1, info_2, name, substitute.
  exec(db,
       "CREATE TABLE goods(indeks INTEGER PRIMARY KEY, kod_prod TEXT, kod_dostaw TEXT,"
       " info_1 TEXT, info_2 TEXT, nazwa TEXT, zamiennik TEXT, vat INTEGER);"
       "CREATE TABLE card(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL, cenas REAL,"
       " cenaz REAL);");
  exec(db, "BEGIN");
  {
    Stmt g(db, "INSERT INTO goods VALUES(?, ?, '', '', '', ?, '', 23)");
    Stmt c(db, "INSERT INTO card VALUES(?, ?, ?, ?, 7)");
    for (int i = 1; i <= goods; ++i) {
      const std::string code = code_of(i), name = "Towar " + std::to_string(i);
      sqlite3_bind_int(g.st, 1, i);
      sqlite3_bind_text(g.st, 2, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(g.st, 3, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(g.st);
      sqlite3_reset(g.st);
      sqlite3_bind_int(c.st, 1, i);
      sqlite3_bind_double(c.st, 2, i % 17);
      sqlite3_bind_double(c.st, 3, i % 13);
      sqlite3_bind_double(c.st, 4, 10 + i % 100);
      sqlite3_step(c.st);
      sqlite3_reset(c.st);
    }
  }
  exec(db, "COMMIT");
  for (const char* ix : {"kod_prod", "kod_dostaw", "info_1", "info_2", "nazwa", "zamiennik"})
    exec(db, ("CREATE INDEX g_" + std::string(ix) + " ON goods(upper(" + ix + "))").c_str());
  Result r;
  double sum = 0;
  {
    // A page: the rows in index order with their stock card's price and stock.
    Stmt page(db,
              "SELECT g.indeks, c.cenas, c.stan, c.stan_dp FROM goods g LEFT JOIN card c ON"
              " c.indeks = g.indeks WHERE g.indeks > ? ORDER BY g.indeks LIMIT ?");
    r.paging = seconds([&] {
      for (int p = 0; p < pages; ++p) {
        const int64_t top = (static_cast<int64_t>(p) * 104729) % (goods - kPageRows);
        sqlite3_bind_int64(page.st, 1, top);
        sqlite3_bind_int(page.st, 2, kPageRows);
        while (sqlite3_step(page.st) == SQLITE_ROW) {
          const std::string price = text::str(sqlite3_column_double(page.st, 1), 10, 2);
          const std::string stock = text::str(sqlite3_column_double(page.st, 2), 10, 3) +
                                    text::str(sqlite3_column_double(page.st, 3), 10, 3);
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
  sqlite3_close(db);
  if (sum == 0 || found == 0) return {};
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int goods = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int pages = argc > 2 ? std::atoi(argv[2]) : 500;
  const int codes = argc > 3 ? std::atoi(argv[3]) : 1000;
  const fs::path base = fs::temp_directory_path() / "qel-bench-catalogue";
  fs::create_directories(base);
  const Result a = ours(base / "data", goods, pages, codes);
  const Result b = sqlite(base / "catalogue.db", goods, pages, codes);
  fs::remove_all(base);
  if (a.paging < 0 || b.paging < 0) {
    std::fprintf(stderr, "the run failed\n");
    return 1;
  }
  const double rows = double(pages) * kPageRows;
  std::printf("paging: ours %.0f rows/s, sqlite %.0f rows/s, ratio=%.2f\n", rows / a.paging,
              rows / b.paging, b.paging / a.paging);
  std::printf("typing: ours %.0f keys/s, sqlite %.0f keys/s, ratio=%.2f\n", codes * 7.0 / a.typing,
              codes * 7.0 / b.typing, b.typing / a.typing);
  return 0;
}
