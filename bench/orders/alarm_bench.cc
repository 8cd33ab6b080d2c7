// The stock alarm list (every criterion ticked) over CARDS stock cards with
// LINES turnover lines spread over them and the last 400 days, against
// SQLite doing the same work in the same run: per card a keyed read of its
// goods card and currency price and a ranged read of its turnover lines
// from today-360, the criteria, and the listed rows written to a result
// table with the same columns as ours; the peer's tables as wide as ours
// (wide_peer.h). Both have the same cache budget and
// neither forces its writes.
// Prints the times and ratio=<SQLite/ours>.
//   bench_orders_alarm [CARDS] [LINES]   (default 100000 1000000)
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "orders/alarm_list.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"
#include "wide_peer.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::add_row;
using qel::bench::exec;
using qel::bench::fill;
using qel::bench::seconds;

// Longer than the 360 days the list reads, so the date range has lines to leave out: ages 0 to 360
// are read, 361 to 399 are not.
constexpr int kDays = 400;

// One line in four is a purchase, the others sales. Both sides fill their turnover from this
// function, so their counts agree.
const char* kind_of(long k) {
  return k % 4 == 0 ? "PZ" : "FV";
}

// Fills three tables in turn and stops at the first that fails. The values must stay the same as
// those in sqlite_build, or the two sides would list different cards.
bool build(Context& cx, int cards, long lines, Date today) {
  store::Session& s = *cx.session;
  const fs::path dir = cx.data_dir();
  return fill(s, dir / "CENNIK.DBF",
              [&] {
                // Every fiftieth card gets znacznik 1, which alone is enough to put it on the
                // list.
                for (int g = 1; g <= cards; ++g)
                  if (!add_row(s, {{"indeks", Value(g, 0)},
                                   {"nazwa", Value("Towar " + std::to_string(g))},
                                   {"kod_prod", Value(bench::code_of(g))},
                                   {"znacznik", Value(g % 50 == 0 ? 1 : 0)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "MAGAZYN.DBF",
              [&] {
                // The remainders by 7 and by 5 vary the smaller of the two stocks from 0 to 4
                // against a minimum of 2, so some cards fall below it and others do not.
                for (int g = 1; g <= cards; ++g)
                  if (!add_row(s, {{"indeks", Value(g, 0)},
                                   {"stan", Value(static_cast<double>(g % 7), 3)},
                                   {"stan_dp", Value(static_cast<double>(g % 5), 3)},
                                   {"stan_min", Value(2.0, 3)}}))
                    return false;
                return true;
              }) &&
         fill(s, dir / "MAG_01" / "OBROTY.DBF", [&] {
           // Consecutive lines go to consecutive cards, so one card's lines lie far apart in the
           // table. With the default sizes card 2 gets k = 1, 100001 and so on: ten FV lines, all
           // dated yesterday, since 100000 is a multiple of both 4 and 400.
           for (long k = 0; k < lines; ++k)
             if (!add_row(s, {{"indeks", Value(static_cast<double>(k % cards + 1), 0)},
                              {"data", Value(today.plus_days(-static_cast<int>(k % kDays)))},
                              {"rodzaj", Value(kind_of(k))},
                              {"ilosc", Value(1.0, 3)}}))
               return false;
           return true;
         });
}

// Our tables' fields, for a peer as wide as ours (wide_peer.h).
struct Layouts {
  store::Structure cn, mg, dew, obr, lst;
};

// An alias with no open area gives an empty structure instead of a null dereference.
store::Structure layout_of(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(alias);
  return wa ? wa->table->fields() : store::Structure{};
}

// The BEGIN at the end of the creation text opens the transaction that holds all the inserts
// below, up to the COMMIT. The index on (indeks, data) lets the later query go straight to one
// card's lines from a given day. The caller closes the returned handle.
sqlite3* sqlite_build(const fs::path& file, const Layouts& l, int cards, long lines, Date today) {
  sqlite3* db = bench::open_peer(file, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;");
  // Every field of ours a column, each row as wide as our record.
  exec(db,
       bench::wide_create("goods", l.cn, "indeks") + bench::wide_create("card", l.mg, "indeks") +
           bench::wide_create("dew", l.dew, "indeks") + bench::wide_create("obr", l.obr) +
           "CREATE INDEX obr1 ON obr(indeks, data);" + bench::wide_create("lst", l.lst) + "BEGIN;");
  {
    bench::WideInsert goods(db, "goods", l.cn), card(db, "card", l.mg);
    for (int g = 1; g <= cards; ++g) {
      goods.set("indeks", g)
          .set("nazwa", "Towar " + std::to_string(g))
          .set("kod_prod", bench::code_of(g))
          .set("znacznik", g % 50 == 0 ? 1 : 0)
          .run();
      card.set("indeks", g)
          .set("stan", static_cast<double>(g % 7))
          .set("stan_dp", static_cast<double>(g % 5))
          .set("stan_min", 2.0)
          .run();
    }
    bench::WideInsert obr(db, "obr", l.obr);
    // The column positions are looked up once, ahead of a loop that runs a million times by
    // default.
    const int o_ind = obr.at("indeks"), o_data = obr.at("data"), o_kind = obr.at("rodzaj"),
              o_qty = obr.at("ilosc");
    // Dates are stored as day numbers, so the range test and the age of a sale are plain integer
    // arithmetic.
    for (long k = 0; k < lines; ++k)
      obr.set(o_ind, static_cast<int>(k % cards + 1))
          .set(o_data, today.jdn() - static_cast<int>(k % kDays))
          .set(o_kind, kind_of(k))
          .set(o_qty, 1.0)
          .run();
  }
  exec(db, "COMMIT;");
  std::printf("row bytes: ours goods %zu, card %zu, turnover %zu; sqlite %.0f, %.0f, %.0f%s\n",
              bench::record_bytes(l.cn), bench::record_bytes(l.mg), bench::record_bytes(l.obr),
              bench::peer_row_bytes(db, "goods"), bench::peer_row_bytes(db, "card"),
              bench::peer_row_bytes(db, "obr"), bench::peer_trims() ? " (texts trimmed)" : "");
  return db;
}

// Lets a text stored with padding to its field width still equal "PZ" or "FV". Only spaces at the
// end are removed.
std::string rtrimmed(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

// For each card in indeks order it reads the goods row, the price and the turnover, then applies
// the criteria. The count of listed rows comes back through listed; preparing the statements is
// not timed.
double theirs(sqlite3* db, const Layouts& l, Date today, int& listed) {
  sqlite3_stmt *cards, *goods, *dew, *obr;
  sqlite3_prepare_v2(db,
                     "SELECT indeks, stan, stan_dp, stan_min, stan_max FROM card ORDER BY indeks",
                     -1, &cards, nullptr);
  // The order of these columns fixes the numbers used below: text(0) is nazwa, text(1) kod_prod,
  // text(3) jedn_miary, text(4) kod_nc, text(5) uzup, and column 2 is znacznik.
  sqlite3_prepare_v2(
      db, "SELECT nazwa, kod_prod, znacznik, jedn_miary, kod_nc, uzup FROM goods WHERE indeks = ?",
      -1, &goods, nullptr);
  sqlite3_prepare_v2(db, "SELECT cenar FROM dew WHERE indeks = ?", -1, &dew, nullptr);
  sqlite3_prepare_v2(db, "SELECT data, rodzaj, ilosc FROM obr WHERE indeks = ? AND data >= ?", -1,
                     &obr, nullptr);
  // Ours writes these sixteen fields of its list's row.
  bench::WideInsert out(db, "lst", l.lst);
  int col[16];
  {
    const char* names[16] = {"indeks",   "kod_prod",   "nazwa",    "jedn_miary",
                             "stan_min", "stan_max",   "stan",     "stan_dp",
                             "spr",      "ils",        "ilz",      "gr_rab",
                             "gr_kon",   "kod_market", "cena_dew", "status"};
    // After this col[i] stands for names[i], so the chain of set calls below must keep the order
    // of this array.
    for (int i = 0; i < 16; ++i) col[i] = out.at(names[i]);
  }
  listed = 0;
  const double took = seconds([&] {
    // The old rows go before the BEGIN; the scan and all its inserts then share one transaction,
    // whose commit is timed too.
    exec(db, "DELETE FROM lst; BEGIN;");
    while (sqlite3_step(cards) == SQLITE_ROW) {
      const int ind = sqlite3_column_int(cards, 0);
      const double stan = sqlite3_column_double(cards, 1), dp = sqlite3_column_double(cards, 2);
      sqlite3_bind_int(goods, 1, ind);
      // The statement stays on its row until the end of the loop body, because text() reads from
      // it when the card is listed. Resetting it earlier would lose those columns.
      const bool g = sqlite3_step(goods) == SQLITE_ROW;
      const bool marked = g && sqlite3_column_int(goods, 2) == 1;
      sqlite3_bind_int(dew, 1, ind);
      // sqlite_build puts no rows into dew, so the lookup is made and cena stays 0.
      const double cena = sqlite3_step(dew) == SQLITE_ROW ? sqlite3_column_double(dew, 0) : 0;
      sqlite3_reset(dew);
      int purchases = 0, sales = 0;
      double sold = 0;
      sqlite3_bind_int(obr, 1, ind);
      // The lower bound is included: a line exactly 360 days old is still read.
      sqlite3_bind_int(obr, 2, today.jdn() - 360);
      while (sqlite3_step(obr) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(obr, 1);
        const std::string kind = rtrimmed(k ? reinterpret_cast<const char*>(k) : "");
        if (kind == "PZ") ++purchases;
        // Purchases count over the whole range read, sales only at ages 0 to 59 days.
        if (kind == "FV" && today.jdn() - sqlite3_column_int(obr, 0) < 60) {
          ++sales;
          sold += sqlite3_column_double(obr, 2);
        }
      }
      sqlite3_reset(obr);
      // Sales of 60 days scaled to a week: ten pieces sold give 10 / 60 * 7, about 1.17. As sold
      // is a double, the division keeps its fraction.
      const double usable = std::min(stan, dp), weekly = sold / 60 * 7;
      // One criterion is enough. Card 2 with the default sizes has stock 2, minimum 2, weekly
      // sales of about 1.17, ten sales and no purchases: it is not below either limit, its stock
      // is not zero and it carries no mark, so it is not listed.
      if (usable < sqlite3_column_double(cards, 3) || usable < weekly ||
          (sales >= 5 && usable == 0) || purchases >= 5 || marked) {
        // A missing goods row or a NULL column becomes an empty string. The text is copied because
        // SQLite's pointer holds only until the statement is stepped or reset.
        const auto text = [&](int i) {
          const unsigned char* p = g ? sqlite3_column_text(goods, i) : nullptr;
          return std::string(p ? reinterpret_cast<const char*>(p) : "");
        };
        const std::string kod = text(1), uzup = text(5);
        const std::string market = rtrimmed(text(4)).substr(0, 6);
        // The length tests keep substr within the text, so short codes give empty groups; a kod of
        // "ABCDEF" would give "CDE". Weekly sales are rounded to two decimals only here, after the
        // criteria have used the full value.
        out.set(col[0], ind)
            .set(col[1], kod)
            .set(col[2], text(0))
            .set(col[3], text(3))
            .set(col[4], sqlite3_column_double(cards, 3))
            .set(col[5], sqlite3_column_double(cards, 4))
            .set(col[6], stan)
            .set(col[7], dp)
            .set(col[8], std::round(weekly * 100) / 100)
            .set(col[9], sales)
            .set(col[10], purchases)
            .set(col[11], uzup.size() > 1 ? uzup.substr(1, 2) : std::string())
            .set(col[12], kod.size() > 2 ? kod.substr(2, 3) : std::string())
            .set(col[13], market)
            .set(col[14], cena)
            .set(col[15], market.substr(0, 3))
            .run();
        ++listed;
      }
      // Reached for listed and unlisted cards alike, so that the next card can bind its own
      // number.
      sqlite3_reset(goods);
    }
    exec(db, "COMMIT;");
  });
  for (sqlite3_stmt* st : {cards, goods, dew, obr}) sqlite3_finalize(st);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int cards = argc > 1 ? std::atoi(argv[1]) : 100000;
  const long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
  const fs::path folder =
      fs::temp_directory_path() / ("qel-bench-orders-alarm-" + std::to_string(getpid()));
  const long cache_kib = bench::cache_kib();
  bench::print_peer_line(cache_kib);
  if (!bench::fresh_folder(folder)) return 1;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  const Date today = cx.clock().today();
  const double built = seconds([&] {
    if (!build(cx, cards, lines, today)) std::exit(1);
  });
  std::printf("built %d cards, %ld turnover lines in %.1f s\n", cards, lines, built);
  // Opened only after the tables are filled. The alarm list then reads them through this context.
  if (!bench::open_station(cx)) return 1;
  cx.vars->set("mag_akt", Value(1));
  orders::AlarmResult r;
  const double ours = seconds([&] { r = orders::build_alarm_list(cx, {}); });
  std::printf("ours alarm list: %d cards, %d listed, %.2f s\n", r.examined, r.listed, ours);
  store::Session& s = *cx.session;
  // Taken after the list has been built, so that the peer copies the fields of the tables as our
  // side has them open, its result table included.
  const Layouts l{layout_of(s, "CN"), layout_of(s, "MG"), layout_of(s, "DEW"), layout_of(s, "OBR"),
                  layout_of(s, orders::kAlarms)};
  sqlite3* db = sqlite_build(folder / "bench.sqlite", l, cards, lines, today);
  int listed = 0;
  const double t = theirs(db, l, today, listed);
  std::printf("sqlite alarm list: %d listed, %.2f s\n", listed, t);
  sqlite3_close(db);
  // Above 1 means SQLite took longer. The lower limit on ours avoids dividing by zero when a tiny
  // run measures as no time.
  std::printf("ratio alarm=%.2f\n", t / std::max(ours, 1e-6));
  fs::remove_all(folder);
  return 0;
}
