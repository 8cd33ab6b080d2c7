// Two cash desk workloads against SQLite doing the same work in the same run:
//  - the list of unpaid invoices ("FAK") over INVOICES sales headers, one in
//    ten open, newest first (SQLite: the same rows selected by a condition
//    and ordered by date);
//  - the opening-balance rewrite of one till over DAYS days with three cash
//    operations a day (SQLite: the till's rows deleted, the day sums grouped
//    and a row inserted per day).
// SQLite gets our cache budget and a mapping as large as ours (the peer
// line). Prints rows per second on both sides and ratio=<ours/SQLite>
// (higher is better for us).
//   bench_pos_cash [INVOICES] [DAYS]
#include <sqlite3.h>

#include <array>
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
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_lists.h"
#include "pos/register_pos.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "station.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

const Date kToday = *Date::from_ymd(2024, 6, 30);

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

double ours_list(const fs::path& folder, int invoices) {
  auto f = verified(folder);
  if (!f) return -1;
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

void exec(sqlite3* db, const char* sql) {
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

double sqlite_list(const fs::path& file, int invoices) {
  sqlite3* db = bench::open_peer(file, "PRAGMA synchronous=OFF");
  exec(db,
       "CREATE TABLE faktury(faktura INT, rok INT, opis TEXT, data INT, nabywca INT, wartosc REAL,"
       " zaplacono REAL, doplata REAL, zal_kwt REAL)");
  exec(db, "CREATE INDEX faktury1 ON faktury(data)");
  exec(db, "BEGIN");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO faktury VALUES(?,24,'ABC',?,?,123,?,0,0)", -1, &ins, nullptr);
  for (int i = 0; i < invoices; ++i) {
    sqlite3_bind_int(ins, 1, i + 1);
    sqlite3_bind_int(ins, 2, kToday.jdn() - i % 365);
    sqlite3_bind_int(ins, 3, 1 + i % 500);
    sqlite3_bind_double(ins, 4, i % 10 == 0 ? 23.0 : 123.0);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  exec(db, "COMMIT");
  long rows = 0;
  const double t = seconds([&] {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT nabywca, data, faktura, rok, opis, wartosc, zaplacono + doplata + zal_kwt "
        "FROM faktury WHERE "
        "round(wartosc - zaplacono - doplata - zal_kwt, 2) <> 0 ORDER BY data DESC",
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

double ours_rewrite(const fs::path& folder, int days) {
  auto f = verified(folder);
  if (!f) return -1;
  for (int d = 0; d < days; ++d)
    for (int k = 0; k < 3; ++k)
      if (!add(f->s(), "OPK",
               {{"kasa", Value(1)},
                {"data", Value(kToday.plus_days(-d))},
                {"strona", Value(k == 2 ? "MA" : "WN")},
                {"kwota", Value(10.0 + k, 2)},
                {"karta", Value(k == 1 ? "T" : "")}}))
        return -1;
  return seconds([&] { pos::set_opening_balance(f->cx(), 1, kToday.plus_days(-(days - 1)), 500); });
}

double sqlite_rewrite(const fs::path& file, int days) {
  sqlite3* db = bench::open_peer(file, "PRAGMA synchronous=OFF");
  exec(db, "CREATE TABLE oper_kas(kasa INT, data INT, strona TEXT, kwota REAL, karta TEXT)");
  exec(db, "CREATE INDEX oper_ks1 ON oper_kas(kasa, data)");
  exec(db, "CREATE TABLE stan_kas(kasa INT, data INT, kwota REAL)");
  exec(db, "CREATE INDEX stan_kas1 ON stan_kas(kasa, data)");
  exec(db, "BEGIN");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO oper_kas VALUES(1,?,?,?,?)", -1, &ins, nullptr);
  for (int d = 0; d < days; ++d)
    for (int k = 0; k < 3; ++k) {
      sqlite3_bind_int(ins, 1, kToday.jdn() - d);
      sqlite3_bind_text(ins, 2, k == 2 ? "MA" : "WN", -1, SQLITE_STATIC);
      sqlite3_bind_double(ins, 3, 10.0 + k);
      sqlite3_bind_text(ins, 4, k == 1 ? "T" : "", -1, SQLITE_STATIC);
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
  sqlite3_finalize(ins);
  exec(db, "COMMIT");
  const int first = kToday.jdn() - (days - 1);
  const double t = seconds([&] {
    exec(db, "BEGIN");
    exec(db, "DELETE FROM stan_kas WHERE kasa = 1");
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT data, sum(CASE strona WHEN 'WN' THEN kwota ELSE -kwota END) FROM "
                       "oper_kas WHERE kasa = 1 AND karta <> 'T' AND data >= ? GROUP BY data "
                       "ORDER BY data",
                       -1, &q, nullptr);
    sqlite3_bind_int(q, 1, first);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO stan_kas VALUES(1,?,?)", -1, &put, nullptr);
    double running = 500;
    int day = first;
    bool row = sqlite3_step(q) == SQLITE_ROW;
    for (; day <= kToday.jdn(); ++day) {
      sqlite3_bind_int(put, 1, day);
      sqlite3_bind_double(put, 2, running);
      sqlite3_step(put);
      sqlite3_reset(put);
      if (row && sqlite3_column_int(q, 0) == day) {
        running += sqlite3_column_double(q, 1);
        row = sqlite3_step(q) == SQLITE_ROW;
      }
    }
    sqlite3_finalize(q);
    sqlite3_finalize(put);
    exec(db, "COMMIT");
  });
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int invoices = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int days = argc > 2 ? std::atoi(argv[2]) : 1999;
  std::printf("durability: no forced writes on either side (sqlite synchronous=OFF)\n");
  const fs::path dir = fs::temp_directory_path() / "qel-bench-pos";
  const double a = ours_list(dir / "list", invoices);
  const double b = sqlite_list(dir / "list.db", invoices);
  const double c = ours_rewrite(dir / "rewrite", days);
  const double d = sqlite_rewrite(dir / "rewrite.db", days);
  if (a < 0 || b < 0 || c < 0) {
    std::fputs("bench_pos_cash: a workload did not finish\n", stderr);
    return 1;
  }
  std::printf("%-26s headers=%d ours=%.0f/s sqlite=%.0f/s ratio=%.2f\n", "unpaid invoices list",
              invoices, invoices / a, invoices / b, b / a);
  std::printf("%-26s days=%d ours=%.0f/s sqlite=%.0f/s ratio=%.2f\n", "opening-balance rewrite",
              days, days / c, days / d, d / c);
  fs::remove_all(dir);
  return 0;
}
