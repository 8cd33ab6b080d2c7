// The proposal of mode 2 (average outflow) over CARDS stock cards with LINES
// turnover lines spread over them and the last 60 days, and the loading of
// a customer order of ORDER lines into the window's copy, against SQLite
// doing the same work in the same run: per card its goods' name and code,
// the goods that name it as their successor, a keyed range of its turnover
// lines since the start day and its open supplier-order lines, and its row
// of the result table (indexed by goods, as ours), all in one transaction;
// for the order its lines by identity with the goods' names. Both have the
// same cache budget. The order's loading copies every column of its lines
// into the window's copy (with its two tags) and writes the header's value
// back, on both sides in one transaction. Prints the times and
// ratio=<SQLite/ours> (higher is better for us).
//   bench_orders [CARDS] [LINES] [ORDER]   (default 100000 1000000 2000)
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "orders/customer_orders.h"
#include "orders/proposal.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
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

Date kToday;  // the clock's today, around which the turnover lies

using qel::bench::seconds;

using qel::bench::fill;

bool add(store::Session& s, const trade::Fields& f) {
  return s.append_blank("FILL") && s.replace("FILL", f);
}

bool build(Context& cx, int cards, long lines, int order) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                for (int g = 1; g <= cards; ++g)
                  if (!add(s, {{"indeks", Value(g, 0)},
                               {"nazwa", Value("Towar " + std::to_string(g))},
                               {"kod_prod", Value("KP" + std::to_string(g))}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "MAGAZYN.DBF",
              [&] {
                for (int g = 1; g <= cards; ++g)
                  if (!add(s, {{"indeks", Value(g, 0)},
                               {"stan", Value(5.0)},
                               {"stan_dp", Value(5.0)},
                               {"stan_min", Value(2.0)},
                               {"cenaz", Value(3.0)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "OBROTY.DBF",
              [&] {
                for (long k = 0; k < lines; ++k)
                  if (!add(s, {{"indeks", Value(static_cast<double>(k % cards + 1), 0)},
                               {"data", Value(kToday.plus_days(-static_cast<int>(k % 60)))},
                               {"rodzaj", Value(k % 3 ? "FV" : "PZ")},
                               {"ilosc", Value(1.0)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "ZAM_ARCO.DBF",
              [&] {
                return add(s, {{"magazyn", Value(1)},
                               {"num_ewid", Value(1)},
                               {"data", Value(kToday)},
                               {"godzina", Value("10:00")},
                               {"blok", Value("N")}});
              }) &&
         fill(s, dir / "MAG_01" / "ZAM_PARO.DBF", [&] {
           for (int k = 1; k <= order; ++k)
             if (!add(s, {{"indeks", Value(k % cards + 1, 0)},
                          {"ilosc", Value(2.0)},
                          {"cenar", Value(10.0)},
                          {"num_ewid", Value(1)},
                          {"data", Value(kToday)},
                          {"godzina", Value("10:00")},
                          {"licz_porz", Value(k, 0)}}))
               return false;
           return true;
         });
}

// --- SQLite doing the same reads

double theirs_mode2(sqlite3* db, int cards) {
  sqlite3_stmt *cards_st, *goods, *preds, *obr, *zmp, *branches, *row;
  sqlite3_prepare_v2(db, "SELECT indeks, stan, stan_dp, stan_min, cenaz FROM card ORDER BY indeks",
                     -1, &cards_st, nullptr);
  sqlite3_prepare_v2(db, "SELECT nazwa, kod_prod FROM goods WHERE indeks = ?", -1, &goods, nullptr);
  sqlite3_prepare_v2(db, "SELECT indeks FROM goods WHERE zamiennik = ?", -1, &preds, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT data, rodzaj, ilosc FROM obr WHERE indeks = ? AND data >= ? "
                     "ORDER BY data",
                     -1, &obr, nullptr);
  sqlite3_prepare_v2(db, "SELECT ilosc, realizacja FROM zmp_d WHERE indeks = ?", -1, &zmp, nullptr);
  // Ours fills each row's "oddzialy" from the branches' stock by goods code.
  sqlite3_prepare_v2(db, "SELECT stany FROM odz WHERE kod_prod = ?", -1, &branches, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO zm_tmp VALUES(?, ?, ?, ?, ?)", -1, &row, nullptr);
  const int start = kToday.jdn() - 30;
  double total = 0;
  int rows = 0;
  const double took = seconds([&] {
    // Ours empties its result and writes every card's row, in one go.
    exec(db, "BEGIN; DELETE FROM zm_tmp;");
    while (sqlite3_step(cards_st) == SQLITE_ROW) {
      const int ind = sqlite3_column_int(cards_st, 0);
      sqlite3_bind_int(goods, 1, ind);
      std::string name, code;
      if (sqlite3_step(goods) == SQLITE_ROW) {
        name = reinterpret_cast<const char*>(sqlite3_column_text(goods, 0));
        code = reinterpret_cast<const char*>(sqlite3_column_text(goods, 1));
      }
      sqlite3_reset(goods);
      sqlite3_bind_text(preds, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(preds) == SQLITE_ROW) {
      }
      sqlite3_reset(preds);
      double out = 0, days = 0;
      sqlite3_bind_int(obr, 1, ind);
      sqlite3_bind_int(obr, 2, start);
      while (sqlite3_step(obr) == SQLITE_ROW) {
        const int d = sqlite3_column_int(obr, 0);
        if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(obr, 1))) == "FV")
          out += sqlite3_column_double(obr, 2);
        days = std::max(days, double(d - start + 1));
      }
      sqlite3_reset(obr);
      double sd = 0;
      sqlite3_bind_int(zmp, 1, ind);
      while (sqlite3_step(zmp) == SQLITE_ROW)
        sd += std::max(sqlite3_column_double(zmp, 0) - sqlite3_column_double(zmp, 1), 0.0);
      sqlite3_reset(zmp);
      sqlite3_bind_text(branches, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(branches) == SQLITE_ROW) {
      }
      sqlite3_reset(branches);
      const double q = days > 0 ? 30 * out / days : 0;
      const double qty =
          std::floor(std::max(q - sqlite3_column_double(cards_st, 1) - sd, 0.0) + 0.5);
      sqlite3_bind_int(row, 1, ind);
      sqlite3_bind_double(row, 2, qty);
      sqlite3_bind_double(row, 3, sqlite3_column_double(cards_st, 4));
      sqlite3_bind_text(row, 4, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(row, 5, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(row);
      sqlite3_reset(row);
      total += qty;
      ++rows;
    }
    exec(db, "COMMIT;");
  });
  sqlite3_finalize(cards_st);
  sqlite3_finalize(goods);
  sqlite3_finalize(preds);
  sqlite3_finalize(obr);
  sqlite3_finalize(zmp);
  sqlite3_finalize(branches);
  sqlite3_finalize(row);
  std::printf("sqlite mode 2: %d cards, %.0f to order, %.2f s\n", rows, total, took);
  (void)cards;
  return took;
}

// The columns ours copies from a stored line into the window's copy.
constexpr const char* kLineColumns =
    "indeks, cenar, cenas, cenaz, ilosc, wskaznik, rezerwacja, realizacja, data, num_ewid,"
    " godzina, kontrahent, rodzaj, termin, data_real, status, kontr_kat, kontr_nr, kontr_dt,"
    " licz_porz, kod_prod, nazwa, kod, grupa, komentarz, dostawca, typ_zam, time_rej, user_rej,"
    " prac_rej, waluta_s, waluta_r, priorytet, vat";
constexpr int kLineCount = 34;

// As ours: the order's lines by tag 4 with the goods' names into the copy
// (its two tags kept), the totals in line order, and the header's value
// written back, in one transaction.
double theirs_order(sqlite3* db) {
  std::string picked;  // the lines' columns, of the line (the goods have some of those names)
  for (std::string rest = kLineColumns; !rest.empty();) {
    const size_t comma = rest.find(',');
    std::string name = rest.substr(0, comma);
    name.erase(0, name.find_first_not_of(' '));
    picked += (picked.empty() ? "l." : ", l.") + name;
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
  }
  const std::string pick = "SELECT " + picked +
                           ", l.rowid, g.nazwa_brd, g.kod_prod, g.nazwa FROM zmp_o l LEFT JOIN"
                           " goods g ON g.indeks = l.indeks WHERE l.num_ewid = 1 AND l.data = ? AND"
                           " l.godzina = '10:00' ORDER BY l.num_ewid, l.data, l.godzina, l.indeks";
  std::string marks;
  for (int i = 0; i < kLineCount + 3; ++i) marks += i ? ", ?" : "?";
  const std::string put = std::string("INSERT INTO copy(") + kLineColumns +
                          ", rabat, rekord, nazwa_org) VALUES(" + marks + ")";
  Stmt lines(db, pick.c_str()), add(db, put.c_str());
  Stmt totals(db, "SELECT kontr_kat, typ_zam, waluta_r, ilosc, cenar FROM copy ORDER BY licz_porz");
  Stmt header(db, "UPDATE zma_o SET wartosc_nr = ? WHERE rowid = 1");
  double value = 0;
  const double took = seconds([&] {
    exec(db, "BEGIN; DELETE FROM copy;");
    lines.bind(1, static_cast<double>(kToday.jdn()));
    while (lines.row()) {
      for (int i = 0; i < kLineCount; ++i)
        sqlite3_bind_value(add.st, i + 1, sqlite3_column_value(lines.st, i));
      const double cenar = lines.col(1), cenas = lines.col(2);
      add.bind(kLineCount + 1, cenas != 0 ? (cenas - cenar) / cenas * 100 : 0.0)
          .bind(kLineCount + 2, lines.col(kLineCount));
      sqlite3_bind_value(add.st, kLineCount + 3, sqlite3_column_value(lines.st, kLineCount + 1));
      if (sqlite3_column_type(lines.st, kLineCount + 2) != SQLITE_NULL) {
        sqlite3_bind_value(add.st, 21, sqlite3_column_value(lines.st, kLineCount + 2));
        sqlite3_bind_value(add.st, 22, sqlite3_column_value(lines.st, kLineCount + 3));
      }
      add.run();
    }
    lines.reset();
    std::string kk, tz, wl;
    bool first = true;
    while (totals.row()) {
      const auto text = [&](int i) {
        const unsigned char* p = sqlite3_column_text(totals.st, i);
        return std::string(p ? reinterpret_cast<const char*>(p) : "");
      };
      if (first) kk = text(0), tz = text(1), wl = text(2), first = false;
      if (kk != text(0)) kk = "---";
      if (tz != text(1)) tz = "-";
      if (wl != text(2)) wl = "-";
      value += totals.col(3) * totals.col(4);
    }
    totals.reset();
    header.bind(1, std::round(value * 100) / 100).run();
    exec(db, "COMMIT;");
  });
  std::printf("sqlite order: value %.2f, %.3f s\n", value, took);
  return took;
}

sqlite3* sqlite_build(const fs::path& file, long cache_kib, int cards, long lines, int order) {
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(cache_kib) + ";");
  bench::map_peer(db);
  exec(db,
       "CREATE TABLE goods(indeks INTEGER PRIMARY KEY, nazwa TEXT, kod_prod TEXT,"
       " zamiennik TEXT, nazwa_brd TEXT);"
       "CREATE INDEX goods5 ON goods(zamiennik);"
       "CREATE TABLE card(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL, stan_min REAL,"
       " cenaz REAL);"
       "CREATE TABLE zm_tmp(indeks INTEGER, ilosc REAL, cenar REAL, kod_prod TEXT, nazwa TEXT);"
       "CREATE INDEX zm1 ON zm_tmp(indeks);"
       "CREATE TABLE obr(indeks INTEGER, data INTEGER, rodzaj TEXT, ilosc REAL);"
       "CREATE INDEX obr1 ON obr(indeks, data);"
       "CREATE TABLE zmp_d(indeks INTEGER, ilosc REAL, realizacja REAL);"
       "CREATE INDEX zmpd1 ON zmp_d(indeks);"
       "CREATE TABLE odz(kod_prod TEXT PRIMARY KEY, stany TEXT);"
       "CREATE TABLE zma_o(wartosc_nr REAL);"
       "INSERT INTO zma_o VALUES(0);");
  exec(db, std::string("CREATE TABLE zmp_o(") + kLineColumns +
               ");"
               "CREATE INDEX zmpo1 ON zmp_o(indeks);"
               "CREATE INDEX zmpo2 ON zmp_o(kontrahent, status, indeks, data);"
               "CREATE INDEX zmpo3 ON zmp_o(data, indeks);"
               "CREATE INDEX zmpo4 ON zmp_o(num_ewid, data, godzina, indeks);"
               "CREATE TABLE copy(" +
               kLineColumns +
               ", rabat, rekord, nazwa_org);"
               "CREATE INDEX rz1 ON copy(licz_porz);"
               "CREATE INDEX rz2 ON copy(kod_prod);"
               "BEGIN;");
  for (int g = 1; g <= cards; ++g) {
    exec(db, "INSERT INTO goods VALUES(" + std::to_string(g) + ", 'Towar " + std::to_string(g) +
                 "', 'KP" + std::to_string(g) + "', '', '')");
    exec(db, "INSERT INTO card VALUES(" + std::to_string(g) + ", 5, 5, 2, 3)");
  }
  sqlite3_stmt* ins;
  sqlite3_prepare_v2(db, "INSERT INTO obr VALUES(?, ?, ?, 1)", -1, &ins, nullptr);
  for (long k = 0; k < lines; ++k) {
    sqlite3_bind_int(ins, 1, static_cast<int>(k % cards + 1));
    sqlite3_bind_int(ins, 2, kToday.jdn() - static_cast<int>(k % 60));
    sqlite3_bind_text(ins, 3, k % 3 ? "FV" : "PZ", -1, SQLITE_STATIC);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  for (int k = 1; k <= order; ++k)
    exec(db, "INSERT INTO zmp_o(indeks, ilosc, cenar, num_ewid, data, godzina, licz_porz) VALUES(" +
                 std::to_string(k % cards + 1) + ", 2, 10, 1, " + std::to_string(kToday.jdn()) +
                 ", '10:00', " + std::to_string(k) + ")");
  exec(db, "COMMIT;");
  return db;
}

}  // namespace

int main(int argc, char** argv) {
  const int cards = argc > 1 ? std::atoi(argv[1]) : 100000;
  const long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
  const int order = argc > 3 ? std::atoi(argv[3]) : 2000;
  const fs::path folder = fs::temp_directory_path() / "qel-bench-orders";
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    datagen::FolderContext verify(folder);
    data::check_sys(verify.cx, 2);
  }
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  kToday = cx.clock().today();
  const double built = seconds([&] {
    if (!build(cx, cards, lines, order)) std::exit(1);
  });
  std::printf("built %d cards, %ld turnover lines, an order of %d lines in %.1f s\n", cards, lines,
              order, built);
  if (!bench::open_station(cx)) return 1;
  cx.vars->set("mag_akt", Value(1));
  orders::ProposalOptions o;
  o.opc_typ = 2;
  o.opc_dst = 1;
  o.ch_zer = false;
  o.ch_min = o.ch_max = o.ch_zam = false;
  o.ch_all = true;
  for (bool& c : o.ch_class) c = true;
  if (!orders::create_proposal(cx)) return 1;
  const double ours2 = seconds([&] { orders::compute_proposal(cx, o); });
  std::printf("ours mode 2: %u rows, %.2f s\n", cx.session->reccount("ZM_TMP"), ours2);
  orders::CustomerOrders zo(cx);
  zo.open();
  const double ours_order = seconds([&] { zo.choose(1); });
  std::printf("ours order load: %u rows, %.3f s\n", cx.session->reccount("RZMP_O"), ours_order);
  sqlite3* db = sqlite_build(folder / "bench.sqlite", cache_kib, cards, lines, order);
  const double t2 = theirs_mode2(db, cards);
  const double to = theirs_order(db);
  sqlite3_close(db);
  std::printf("ratio mode2=%.2f order=%.2f\n", t2 / ours2, to / std::max(ours_order, 1e-6));
  fs::remove_all(folder);
  return 0;
}
