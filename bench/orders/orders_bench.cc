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
// back, on both sides in one transaction. Mode 2 runs three times on each
// side in turn, once both are built, and the order's loading five rounds on
// each side in turn; prints the times and ratio=<SQLite/ours> of the
// medians (higher is better for us).
//   bench_orders [CARDS] [LINES] [ORDER] [LOADS]   (default 100000 1000000 2000 30)
// The order is loaded LOADS times on each side, one load being too short
// to time alone.
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
#include "wide_peer.h"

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

// Our tables' fields, for a peer as wide as ours (wide_peer.h).
struct Layouts {
  store::Structure cn, mg, obr, zmp_d, odz, sg, zmp_o, zm_tmp, copy;
};

store::Structure layout_of(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(alias);
  return wa ? wa->table->fields() : store::Structure{};
}

// A text bound as the peer holds it in `f`'s column (padded, or trimmed).
std::string as_held(const store::Structure& f, const char* name, const std::string& v) {
  for (const store::FieldDef& d : f)
    if (text::lower(d.name) == name) return bench::peer_text(d, v);
  return v;
}

std::string column_text(sqlite3_stmt* st, int i) {
  const unsigned char* p = sqlite3_column_text(st, i);
  return p ? reinterpret_cast<const char*>(p) : "";
}

std::string rtrimmed(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

double theirs_mode2(sqlite3* db, const Layouts& l) {
  // The fields ours reads of each table (proposal.cc), by the same keys.
  Stmt cards_st(db,
                "SELECT indeks, stan, stan_dp, stan_min, stan_max, stan_opt, cenaz, cenas, typ_zam"
                " FROM card ORDER BY indeks");
  Stmt goods(db,
             "SELECT vat, dostawca, kod_prod, nazwa, uzup, kod_zam, zamiennik, blok_licz, kod_nc"
             " FROM goods WHERE indeks = ?");
  Stmt preds(db, "SELECT zamiennik, indeks FROM goods WHERE zamiennik = ?");
  Stmt obr(db, "SELECT data, rodzaj, ilosc FROM obr WHERE indeks = ? AND data >= ? ORDER BY data");
  Stmt zmp(db, "SELECT ilosc, realizacja FROM zmp_d WHERE indeks = ?");
  // Ours fills each row's "oddzialy" from the branches' stock by goods code,
  // and looks the code up in the search log.
  Stmt branches(db, "SELECT * FROM odz WHERE kod_prod = ?");
  std::optional<Stmt> log;
  if (!l.sg.empty())
    log.emplace(db, "SELECT kod_prod, time_rej, status, ilosc, stan FROM sg WHERE kod_prod = ?");
  // Ours writes these sixteen fields of its result's row.
  bench::WideInsert row(db, "zm_tmp", l.zm_tmp);
  const int c_ind = row.at("indeks"), c_il = row.at("ilosc"), c_cs = row.at("cenas"),
            c_cr = row.at("cenar"), c_tz = row.at("typ_zam"), c_kp = row.at("kod_prod"),
            c_nz = row.at("nazwa"), c_od = row.at("oddzialy"), c_fl = row.at("flaga"),
            c_gr = row.at("grupa"), c_km = row.at("kod_market"), c_sod = row.at("sg_od"),
            c_sdo = row.at("sg_do"), c_sile = row.at("sg_ile"), c_sok = row.at("sg_ok"),
            c_sil = row.at("sg_ilosc");
  const int start = kToday.jdn() - 30;
  double total = 0;
  int rows = 0;
  const double took = seconds([&] {
    // Ours empties its result and writes every card's row, in one go.
    exec(db, "BEGIN; DELETE FROM zm_tmp;");
    while (cards_st.row()) {
      const int ind = sqlite3_column_int(cards_st.st, 0);
      sqlite3_bind_int(goods.st, 1, ind);
      std::string name, code, uzup;
      if (goods.row()) {
        code = rtrimmed(column_text(goods.st, 2));
        name = column_text(goods.st, 3);
        uzup = column_text(goods.st, 4);
      }
      goods.reset();
      uzup.resize(10, ' ');
      const std::string held = as_held(l.cn, "zamiennik", code);
      preds.bind(1, held).run();
      double out = 0, days = 0;
      sqlite3_bind_int(obr.st, 1, ind);
      sqlite3_bind_int(obr.st, 2, start);
      while (obr.row()) {
        const int d = sqlite3_column_int(obr.st, 0);
        if (rtrimmed(column_text(obr.st, 1)) == "FV") out += obr.col(2);
        days = std::max(days, double(d - start + 1));
      }
      obr.reset();
      double sd = 0;
      sqlite3_bind_int(zmp.st, 1, ind);
      while (zmp.row()) sd += std::max(zmp.col(0) - zmp.col(1), 0.0);
      zmp.reset();
      branches.bind(1, as_held(l.odz, "kod_prod", code)).run();
      if (log) log->bind(1, as_held(l.sg, "kod_prod", code)).run();
      const double q = days > 0 ? 30 * out / days : 0;
      const double qty = std::floor(std::max(q - cards_st.col(1) - sd, 0.0) + 0.5);
      row.set(c_ind, ind)
          .set(c_il, qty)
          .set(c_cs, cards_st.col(7))
          .set(c_cr, cards_st.col(6))
          .set(c_tz, column_text(cards_st.st, 8))
          .set(c_kp, code)
          .set(c_nz, name)
          .set(c_od, std::string())
          .set(c_fl, uzup.substr(0, 1))
          .set(c_gr, uzup.substr(1, 2))
          .set(c_km, uzup.substr(4, 5))
          .set(c_sod, 0)
          .set(c_sdo, 0)
          .set(c_sile, 0)
          .set(c_sok, 0)
          .set(c_sil, 0.0)
          .run();
      total += qty;
      ++rows;
    }
    cards_st.reset();
    exec(db, "COMMIT;");
  });
  std::printf("sqlite mode 2: %d cards, %.0f to order, %.2f s\n", rows, total, took);
  return took;
}

// As ours: the order's lines by tag 4 with the goods' names into the copy
// (its two tags kept), every column the copy and the lines share copied,
// the totals in line order, and the header's value written back, in one
// transaction.
double theirs_order(sqlite3* db, const Layouts& l, int loads) {
  std::vector<std::string> shared;  // the columns ours copies (copy_plan in order_lines.cc)
  for (const store::FieldDef& c : l.copy) {
    const std::string n = text::lower(c.name);
    if (n == "rekord" || n == "rabat" || n == "nazwa_org") continue;
    for (const store::FieldDef& f : l.zmp_o)
      if (text::lower(f.name) == n) shared.push_back(n);
  }
  std::string picked, put_cols;
  for (const std::string& n : shared) {
    picked += (picked.empty() ? "l." : ", l.") + n;
    put_cols += (put_cols.empty() ? "" : ", ") + n;
  }
  const auto place = [&](const char* n) {
    return static_cast<int>(std::find(shared.begin(), shared.end(), n) - shared.begin());
  };
  const int at_cenar = place("cenar"), at_cenas = place("cenas"), at_kod = place("kod_prod"),
            at_nazwa = place("nazwa");
  const int n = static_cast<int>(shared.size());
  const std::string pick = "SELECT " + picked +
                           ", l.rowid, g.nazwa_brd, g.kod_prod, g.nazwa FROM zmp_o l LEFT JOIN"
                           " goods g ON g.indeks = l.indeks WHERE l.num_ewid = 1 AND l.data = ? AND"
                           " l.godzina = ? ORDER BY l.num_ewid, l.data, l.godzina, l.indeks";
  std::string marks;
  for (int i = 0; i < n + 3; ++i) marks += i ? ", ?" : "?";
  const std::string put =
      "INSERT INTO copy(" + put_cols + ", rabat, rekord, nazwa_org) VALUES(" + marks + ")";
  Stmt lines(db, pick.c_str()), add(db, put.c_str());
  Stmt totals(db, "SELECT kontr_kat, typ_zam, waluta_r, ilosc, cenar FROM copy ORDER BY licz_porz");
  Stmt header(db, "UPDATE zma_o SET wartosc_nr = ? WHERE rowid = 1");
  const std::string hour = as_held(l.zmp_o, "godzina", "10:00");
  double value = 0;
  const double took = seconds([&] {
    for (int k = 0; k < loads; ++k) {
      value = 0;
      exec(db, "BEGIN; DELETE FROM copy;");
      lines.bind(1, static_cast<double>(kToday.jdn())).bind(2, hour);
      while (lines.row()) {
        for (int i = 0; i < n; ++i)
          sqlite3_bind_value(add.st, i + 1, sqlite3_column_value(lines.st, i));
        const double cenar = lines.col(at_cenar), cenas = lines.col(at_cenas);
        add.bind(n + 1, cenas != 0 ? (cenas - cenar) / cenas * 100 : 0.0).bind(n + 2, lines.col(n));
        sqlite3_bind_value(add.st, n + 3, sqlite3_column_value(lines.st, n + 1));
        if (sqlite3_column_type(lines.st, n + 2) != SQLITE_NULL) {
          sqlite3_bind_value(add.st, at_kod + 1, sqlite3_column_value(lines.st, n + 2));
          sqlite3_bind_value(add.st, at_nazwa + 1, sqlite3_column_value(lines.st, n + 3));
        }
        add.run();
      }
      lines.reset();
      std::string kk, tz, wl;
      bool first = true;
      while (totals.row()) {
        const auto text = [&](int i) { return column_text(totals.st, i); };
        if (first) kk = text(0), tz = text(1), wl = text(2), first = false;
        if (kk != text(0)) kk = "---";
        if (tz != text(1)) tz = "-";
        if (wl != text(2)) wl = "-";
        value += totals.col(3) * totals.col(4);
      }
      totals.reset();
      header.bind(1, std::round(value * 100) / 100).run();
      exec(db, "COMMIT;");
    }
  });
  std::printf("sqlite order: value %.2f, %d loads, %.3f s\n", value, loads, took);
  return took;
}

constexpr int kMode2Rounds = 3;
constexpr int kOrderRounds = 5;

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

sqlite3* sqlite_build(const fs::path& file, const Layouts& l, int cards, long lines, int order) {
  sqlite3* db = bench::open_peer(file, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;");
  // Every field of ours a column, each row as wide as our record, with the
  // indexes ours has for this work.
  exec(db,
       bench::wide_create("goods", l.cn, "indeks") + "CREATE INDEX goods5 ON goods(zamiennik);" +
           bench::wide_create("card", l.mg, "indeks") + bench::wide_create("zm_tmp", l.zm_tmp) +
           "CREATE INDEX zm1 ON zm_tmp(indeks);" + bench::wide_create("obr", l.obr) +
           "CREATE INDEX obr1 ON obr(indeks, data);" + bench::wide_create("zmp_d", l.zmp_d) +
           "CREATE INDEX zmpd1 ON zmp_d(indeks);" + bench::wide_create("odz", l.odz) +
           "CREATE INDEX odz1 ON odz(kod_prod);" +
           (l.sg.empty() ? std::string()
                         : bench::wide_create("sg", l.sg) + "CREATE INDEX sg1 ON sg(kod_prod);") +
           "CREATE TABLE zma_o(wartosc_nr REAL); INSERT INTO zma_o VALUES(0);" +
           bench::wide_create("zmp_o", l.zmp_o) +
           "CREATE INDEX zmpo1 ON zmp_o(indeks);"
           "CREATE INDEX zmpo2 ON zmp_o(kontrahent, status, indeks, data);"
           "CREATE INDEX zmpo3 ON zmp_o(data, indeks);"
           "CREATE INDEX zmpo4 ON zmp_o(num_ewid, data, godzina, indeks);" +
           bench::wide_create("copy", l.copy) +
           "CREATE INDEX rz1 ON copy(licz_porz);"
           "CREATE INDEX rz2 ON copy(kod_prod);"
           "BEGIN;");
  {
    bench::WideInsert goods(db, "goods", l.cn), card(db, "card", l.mg);
    for (int g = 1; g <= cards; ++g) {
      goods.set("indeks", g)
          .set("nazwa", "Towar " + std::to_string(g))
          .set("kod_prod", "KP" + std::to_string(g))
          .run();
      card.set("indeks", g)
          .set("stan", 5.0)
          .set("stan_dp", 5.0)
          .set("stan_min", 2.0)
          .set("cenaz", 3.0)
          .run();
    }
    bench::WideInsert obr(db, "obr", l.obr);
    const int o_ind = obr.at("indeks"), o_data = obr.at("data"), o_kind = obr.at("rodzaj"),
              o_qty = obr.at("ilosc");
    const std::string fv = "FV", pz = "PZ";
    for (long k = 0; k < lines; ++k)
      obr.set(o_ind, static_cast<int>(k % cards + 1))
          .set(o_data, kToday.jdn() - static_cast<int>(k % 60))
          .set(o_kind, k % 3 ? fv : pz)
          .set(o_qty, 1.0)
          .run();
    bench::WideInsert zmp(db, "zmp_o", l.zmp_o);
    for (int k = 1; k <= order; ++k)
      zmp.set("indeks", k % cards + 1)
          .set("ilosc", 2.0)
          .set("cenar", 10.0)
          .set("num_ewid", 1)
          .set("data", kToday.jdn())
          .set("godzina", std::string("10:00"))
          .set("licz_porz", k)
          .run();
  }
  exec(db, "COMMIT;");
  std::printf(
      "row bytes: ours goods %zu, card %zu, turnover %zu, order line %zu; sqlite %.0f, %.0f,"
      " %.0f, %.0f%s\n",
      bench::record_bytes(l.cn), bench::record_bytes(l.mg), bench::record_bytes(l.obr),
      bench::record_bytes(l.zmp_o), bench::peer_row_bytes(db, "goods"),
      bench::peer_row_bytes(db, "card"), bench::peer_row_bytes(db, "obr"),
      bench::peer_row_bytes(db, "zmp_o"), bench::peer_trims() ? " (texts trimmed)" : "");
  return db;
}

}  // namespace

int main(int argc, char** argv) {
  const int cards = argc > 1 ? std::atoi(argv[1]) : 100000;
  const long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
  const int order = argc > 3 ? std::atoi(argv[3]) : 2000;
  const int loads = argc > 4 ? std::max(1, std::atoi(argv[4])) : 30;
  const fs::path folder =
      fs::temp_directory_path() / ("qel-bench-orders-" + std::to_string(getpid()));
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
  orders::CustomerOrders zo(cx);
  zo.open();
  store::Session& s = *cx.session;
  const Layouts l{layout_of(s, "CN"),    layout_of(s, "MG"),     layout_of(s, "OBR"),
                  layout_of(s, "ZMP_D"), layout_of(s, "ODZ"),    layout_of(s, "SG"),
                  layout_of(s, "ZMP_O"), layout_of(s, "ZM_TMP"), layout_of(s, "RZMP_O")};
  sqlite3* db = sqlite_build(folder / "bench.sqlite", l, cards, lines, order);
  // Mode 2 on both sides in turn, both built first: a single run of each
  // caught the machine's passing load (writeback, other work) on one side
  // only, and ours reads twenty times the peer's bytes (row bytes above).
  std::vector<double> ours_runs, theirs_runs;
  for (int r = 0; r < kMode2Rounds; ++r) {
    ours_runs.push_back(seconds([&] { orders::compute_proposal(cx, o); }));
    std::printf("ours mode 2: %u rows, %.2f s\n", s.reccount("ZM_TMP"), ours_runs.back());
    theirs_runs.push_back(theirs_mode2(db, l));
  }
  const double ours2 = median(ours_runs), t2 = median(theirs_runs);
  std::printf("mode 2 medians of %d: ours %.2f s (%.2f-%.2f), sqlite %.2f s (%.2f-%.2f)\n",
              kMode2Rounds, ours2, *std::min_element(ours_runs.begin(), ours_runs.end()),
              *std::max_element(ours_runs.begin(), ours_runs.end()), t2,
              *std::min_element(theirs_runs.begin(), theirs_runs.end()),
              *std::max_element(theirs_runs.begin(), theirs_runs.end()));
  // Each side loads the order after its mode 2, as the peer always did.
  // One load is 15-30 ms: the order is loaded `loads` times a round, on
  // both sides in turn, and the medians of the rounds count (a single
  // round of each swung from 0.7 to 1.9 with the machine's load).
  std::vector<double> ours_orders, theirs_orders;
  for (int r = 0; r < kOrderRounds; ++r) {
    ours_orders.push_back(seconds([&] {
      for (int k = 0; k < loads; ++k) zo.choose(1);
    }));
    std::printf("ours order load: %u rows, %d loads, %.3f s\n", cx.session->reccount("RZMP_O"),
                loads, ours_orders.back());
    theirs_orders.push_back(theirs_order(db, l, loads));
  }
  sqlite3_close(db);
  const double ours_order = median(ours_orders), to = median(theirs_orders);
  std::printf("order medians of %d: ours %.3f s (%.3f-%.3f), sqlite %.3f s (%.3f-%.3f)\n",
              kOrderRounds, ours_order, *std::min_element(ours_orders.begin(), ours_orders.end()),
              *std::max_element(ours_orders.begin(), ours_orders.end()), to,
              *std::min_element(theirs_orders.begin(), theirs_orders.end()),
              *std::max_element(theirs_orders.begin(), theirs_orders.end()));
  std::printf("ratio mode2=%.2f order=%.2f\n", t2 / ours2, to / std::max(ours_order, 1e-6));
  fs::remove_all(folder);
  return 0;
}
