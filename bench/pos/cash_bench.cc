// Two cash desk workloads against SQLite doing the same work in the same run:
//  - the list of unpaid invoices ("FAK") over INVOICES sales headers, one in
//    ten open, newest first (SQLite: the same rows selected by a condition
//    and read backwards along the index of ours' tag 1);
//  - the opening-balance rewrite of one till over DAYS days with three cash
//    operations a day (SQLite: the till's rows deleted, the day sums grouped
//    and a row inserted per day, in one transaction), for each of nine
//    tills, the median of the nine told.
// The peer's tables are as wide as ours (every field a column, wide_peer.h)
// with the indexes ours keeps for them; it gets our cache budget and a
// mapping as large as ours (the peer line). Prints rows per second on both
// sides and ratio=<ours/SQLite> (higher is better for us).
//   bench_pos_cash [INVOICES] [DAYS]
// QEL_BENCH_CASH=list or =rewrite runs only that workload (for profiles).
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_lists.h"
#include "pos/register_pos.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "station.h"
// The wide peer tables the contractors' and orders' benchmarks build.
#include "../contractors/wide_peer.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

const Date kToday = *Date::from_ymd(2024, 6, 30);

using qel::bench::exec;
using qel::bench::seconds;

struct Folder {
  explicit Folder(const fs::path& dir) : fc(dir) {}
  datagen::FolderContext fc;
  Context& cx() { return fc.cx; }
  store::Session& s() { return *fc.cx.session; }
};

std::unique_ptr<Folder> verified(const fs::path& folder) {
  if (!bench::fresh_folder(folder)) return nullptr;
  auto f = std::make_unique<Folder>(folder);
  Context& cx = f->cx();
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  pos::register_pos(cx.registry());
  if (!data::open_kasa(cx)) return nullptr;
  cx.vars->set("glob_dzis", Value(kToday));
  return f;
}

bool add(store::Session& s, const char* alias,
         const std::vector<std::pair<std::string, Value>>& f) {
  return s.append_blank(alias) && s.replace(alias, f);
}

store::Structure layout(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(alias);
  return wa ? wa->table->fields() : store::Structure{};
}

// Our tables' fields, for a peer as wide as ours.
struct Layouts {
  store::Structure fakt, opk, stk;
};

bool wanted(const char* workload) {
  const char* only = std::getenv("QEL_BENCH_CASH");
  return !only || !*only || std::string(only) == workload;
}

void print_widths(sqlite3* db, const char* what, const store::Structure& ours,
                  const char* table) {
  std::printf("row bytes %-14s ours %zu, sqlite %.0f%s\n", what, bench::record_bytes(ours),
              bench::peer_row_bytes(db, table), bench::peer_trims() ? " (texts trimmed)" : "");
}

double ours_list(const fs::path& folder, int invoices, Layouts& l) {
  auto f = verified(folder);
  if (!f) return -1;
  l.fakt = layout(f->s(), "FAKT");
  for (int i = 0; i < invoices; ++i)
    if (!add(f->s(), "FAKT",
             {{"faktura", Value(i + 1)},
              {"rok", Value(24)},
              {"opis", Value("ABC")},
              {"data", Value(kToday.plus_days(-(i % 365)))},
              {"nabywca", Value(1 + i % 500)},
              {"wartosc", Value(123.0, 2)},
              {"zaplacono", Value(i % 10 == 0 ? 23.0 : 123.0, 2)}}))
      return -1;
  const double t = seconds([&] { pos::ref_zlkas(f->cx(), "QEL", "FAK"); });
  if (f->cx().vars->get("tblp").number() != (invoices + 9) / 10) return -1;
  return t;
}

double sqlite_list(const fs::path& file, int invoices, const Layouts& l) {
  sqlite3* db = bench::open_peer(file, "PRAGMA synchronous=OFF");
  // Every field of FAKTURY a column, and the five tags ours keeps.
  exec(db, bench::wide_create("faktury", l.fakt) +
               "CREATE INDEX faktury1 ON faktury(data, rok, faktura, opis, godzina);"
               "CREATE INDEX faktury2 ON faktury(odbiorca, data, rok, faktura);"
               "CREATE INDEX faktury3 ON faktury(termin, odbiorca, rok, faktura);"
               "CREATE INDEX faktury4 ON faktury(magazyn, num_ewid, data, time_rej, u_stamp);"
               "CREATE INDEX faktury5 ON faktury(platnik, data, rok, faktura);");
  exec(db, "BEGIN");
  {
    bench::WideInsert ins(db, "faktury", l.fakt);
    for (int i = 0; i < invoices; ++i)
      ins.set("faktura", i + 1)
          .set("rok", 24)
          .set("opis", "ABC")
          .set("data", kToday.jdn() - i % 365)
          .set("nabywca", 1 + i % 500)
          .set("wartosc", 123.0)
          .set("zaplacono", i % 10 == 0 ? 23.0 : 123.0)
          .run();
  }
  exec(db, "COMMIT");
  print_widths(db, "sales header", l.fakt, "faktury");
  long rows = 0;
  const double t = seconds([&] {
    sqlite3_stmt* q = nullptr;
    // Newest first in the order of ours' tag 1, read backwards along its index.
    sqlite3_prepare_v2(
        db,
        "SELECT nabywca, data, faktura, rok, opis, wartosc, zaplacono + doplata + zal_kwt "
        "FROM faktury WHERE "
        "round(wartosc - zaplacono - doplata - zal_kwt, 2) <> 0 "
        "ORDER BY data DESC, rok DESC, faktura DESC, opis DESC, godzina DESC",
        -1, &q, nullptr);
    // the cells ours lists: buyer, date, number/year/text with the part-paid mark, value
    std::vector<std::array<std::string, 4>> list;
    while (sqlite3_step(q) == SQLITE_ROW) {
      char buyer[16], no[64], value[32];
      std::snprintf(buyer, sizeof buyer, "%6d.", sqlite3_column_int(q, 0));
      std::snprintf(no, sizeof no, "%d/%02d/%s   %s", sqlite3_column_int(q, 2),
                    sqlite3_column_int(q, 3),
                    reinterpret_cast<const char*>(sqlite3_column_text(q, 4)),
                    sqlite3_column_double(q, 6) != 0 ? "***" : "");
      std::snprintf(value, sizeof value, "%.2f", sqlite3_column_double(q, 5));
      const Date d = Date::from_jdn(sqlite3_column_int(q, 1));
      char day[32];
      std::snprintf(day, sizeof day, "%04d.%02d.%02d 00:00", d.year(), d.month(), d.day());
      list.push_back({buyer, day, no, value});
      ++rows;
    }
    sqlite3_finalize(q);
  });
  sqlite3_close(db);
  return rows == (invoices + 9) / 10 ? t : -1;
}

// Each till's rewrite is timed by itself: a rewrite takes a few
// milliseconds, so the median of the tills' tells more than one of them.
constexpr int kTills = 9;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double ours_rewrite(const fs::path& folder, int days, Layouts& l) {
  auto f = verified(folder);
  if (!f) return -1;
  l.opk = layout(f->s(), "OPK");
  l.stk = layout(f->s(), "STK");
  for (int till = 1; till <= kTills; ++till)
    for (int d = 0; d < days; ++d)
      for (int k = 0; k < 3; ++k)
        if (!add(f->s(), "OPK",
                 {{"kasa", Value(till)},
                  {"data", Value(kToday.plus_days(-d))},
                  {"strona", Value(k == 2 ? "MA" : "WN")},
                  {"kwota", Value(10.0 + k, 2)},
                  {"karta", Value(k == 1 ? "T" : "")}}))
          return -1;
  std::vector<double> t;
  for (int till = 1; till <= kTills; ++till) {
    bool ok = false;
    t.push_back(seconds([&] {
      ok = pos::set_opening_balance(f->cx(), till, kToday.plus_days(-(days - 1)), 500);
    }));
    if (!ok) return -1;
  }
  return f->s().reccount("STK") == static_cast<uint32_t>(kTills * days) ? median(t) : -1;
}

double sqlite_rewrite(const fs::path& file, int days, const Layouts& l) {
  sqlite3* db = bench::open_peer(file, "PRAGMA synchronous=OFF");
  // Both tables as wide as ours, with ours' tags (OPER_KAS two, STAN_KAS one).
  exec(db, bench::wide_create("oper_kas", l.opk) +
               "CREATE INDEX oper_ks1 ON oper_kas(kasa, data);"
               "CREATE INDEX oper_ks2 ON oper_kas(data_rej, godzina);" +
               bench::wide_create("stan_kas", l.stk) +
               "CREATE INDEX stan_kas1 ON stan_kas(kasa, data);");
  exec(db, "BEGIN");
  {
    bench::WideInsert ins(db, "oper_kas", l.opk);
    for (int till = 1; till <= kTills; ++till)
      for (int d = 0; d < days; ++d)
        for (int k = 0; k < 3; ++k)
          ins.set("kasa", till)
              .set("data", kToday.jdn() - d)
              .set("strona", k == 2 ? "MA" : "WN")
              .set("kwota", 10.0 + k)
              .set("karta", k == 1 ? "T" : "")
              .run();
  }
  exec(db, "COMMIT");
  print_widths(db, "cash operation", l.opk, "oper_kas");
  const int first = kToday.jdn() - (days - 1);
  auto rewrite = [&](int till) {
    exec(db, "BEGIN");
    sqlite3_stmt* gone = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM stan_kas WHERE kasa = ?1", -1, &gone, nullptr);
    sqlite3_bind_int(gone, 1, till);
    sqlite3_step(gone);
    sqlite3_finalize(gone);
    sqlite3_stmt* q = nullptr;
    // What ours adds: the till's operations from the day to the working
    // date, card parts left out.
    sqlite3_prepare_v2(db,
                       "SELECT data, sum(CASE strona WHEN 'WN' THEN kwota ELSE -kwota END) FROM "
                       "oper_kas WHERE kasa = ?3 AND substr(karta, 1, 1) <> 'T' AND data >= ?1 "
                       "AND data <= ?2 AND strona IN ('WN', 'MA') GROUP BY data ORDER BY data",
                       -1, &q, nullptr);
    sqlite3_bind_int(q, 1, first);
    sqlite3_bind_int(q, 2, kToday.jdn());
    sqlite3_bind_int(q, 3, till);
    bench::WideInsert put(db, "stan_kas", l.stk);
    double running = 500;
    bool row = sqlite3_step(q) == SQLITE_ROW;
    for (int day = first; day <= kToday.jdn(); ++day) {
      put.set("data", day).set("kasa", till).set("kwota", running).run();
      if (row && sqlite3_column_int(q, 0) == day) {
        running = std::round((running + sqlite3_column_double(q, 1)) * 100) / 100;
        row = sqlite3_step(q) == SQLITE_ROW;
      }
    }
    sqlite3_finalize(q);
    exec(db, "COMMIT");
  };
  std::vector<double> t;
  for (int till = 1; till <= kTills; ++till) t.push_back(seconds([&] { rewrite(till); }));
  print_widths(db, "cash balance", l.stk, "stan_kas");
  sqlite3_close(db);
  return median(t);
}

}  // namespace

int main(int argc, char** argv) {
  const int invoices = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int days = argc > 2 ? std::atoi(argv[2]) : 1999;
  std::printf("durability: no forced writes on either side (sqlite synchronous=OFF)\n");
  const fs::path dir = fs::temp_directory_path() / ("qel-bench-pos-" + std::to_string(getpid()));
  Layouts l;
  bool failed = false;
  if (wanted("list")) {
    const double a = ours_list(dir / "list", invoices, l);
    const double b = a < 0 ? -1 : sqlite_list(dir / "list.db", invoices, l);
    if (a < 0 || b < 0)
      failed = true;
    else
      std::printf("%-26s headers=%d ours=%.0f/s sqlite=%.0f/s ratio=%.2f\n",
                  "unpaid invoices list", invoices, invoices / a, invoices / b, b / a);
  }
  if (wanted("rewrite")) {
    const double c = ours_rewrite(dir / "rewrite", days, l);
    const double d = c < 0 ? -1 : sqlite_rewrite(dir / "rewrite.db", days, l);
    if (c < 0 || d < 0)
      failed = true;
    else
      std::printf("%-26s days=%d tills=%d (median) ours=%.0f/s sqlite=%.0f/s ratio=%.2f\n",
                  "opening-balance rewrite", days, kTills, days / c, days / d, d / c);
  }
  fs::remove_all(dir);
  if (failed) {
    std::fputs("bench_pos_cash: a workload did not finish\n", stderr);
    return 1;
  }
  return 0;
}
