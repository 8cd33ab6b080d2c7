/*
 * Builds a cursor of goods that need attention in the current warehouse and can export it to a
 * spreadsheet file. build_alarm_list walks the stock cards of MG, looks up each item's description
 * in CN, price in DEW and movements in OBR, and appends a row when a chosen condition holds. Each
 * build starts from a new cursor made by create_alarm_list. send_alarm_list copies whatever the
 * cursor then holds, so a build has to come first for the file to have rows.
 */
#include "orders/alarm_list.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>

#include "orders/cursor_fields.h"
#include "orders/order_tables.h"
#include "orders/turnover_kind.h"
#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/copy.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/exchange/order_files.h"
#include "trade/trade_env.h"

namespace qel::orders {

namespace fs = std::filesystem;

using store::BoundFields;
using trade::num;
using trade::txt;
using trade::val;

namespace {

// Lengths in days: purchases are counted over the longer span, sales over the shorter one.
constexpr int kYear = 360;
constexpr int kSaleDays = 60;
// The least number of movements, purchases or sales, that meets the "often" conditions.
constexpr int kOften = 5;

store::Structure alarm_structure() {
  return cursor_fields({"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "JEDN_MIARY,C,6",
                        "STAN_MIN,N,10,2", "STAN_MAX,N,10,2", "STAN,N,10,2", "STAN_DP,N,10,2",
                        "SPR,N,10,2", "ILS,N,5", "ILZ,N,5", "GR_RAB,C,2", "GR_KON,C,6",
                        "KOD_MARKET,C,6", "CENA_DEW,N,12,2", "STATUS,C,6"});
}

// purchases and sales count lines, while sold sums the quantity of the same lines that sales
// counts.
struct Turnover {
  int purchases = 0, sales = 0;
  double sold = 0;
};

// The turnover lines' fields, found once for the whole list, and the
// start of the year looked at with its key.
struct TurnoverFields {
  TurnoverFields(const store::Table& t, Date today)
      : indeks(t.field_index("indeks")),
        data(t.field_index("data")),
        rodzaj(t.field_index("rodzaj")),
        ilosc(t.field_index("ilosc")),
        kind(t, rodzaj),
        start(today.plus_days(-kYear)),
        start_key(text::dtoc(start)) {}
  bool found() const { return indeks >= 0 && data >= 0 && rodzaj >= 0 && ilosc >= 0; }
  // Members are initialised in the order declared here. kind is built from rodzaj and start_key
  // from start, so each must stay after the one it uses.
  int indeks, data, rodzaj, ilosc;
  KindField kind;
  Date start;
  std::string start_key;
};

// The item's lines from today-360 on: one ranged read of tag 1.
Turnover turnover(store::Session& s, store::WorkArea* obr, const TurnoverFields& f, double ind,
                  Date today) {
  Turnover t;
  // Without the table, or with one of its fields missing, the item simply has no turnover.
  if (!obr || !f.found()) return t;
  const Date start = f.start;
  // The exact key exists only if the item moved on the starting day. With near set, a miss stops
  // at the next key instead, which is the item's first later line if it has one. The session's
  // former setting is put back at once, since other seeks depend on it.
  const bool near = s.near;
  s.near = true;
  s.seek(*obr, Value(text::str(ind, 8) + f.start_key));
  s.near = near;
  const store::Table& lines = *obr->table;
  std::string spare;
  for (; !obr->eof && lines.get(f.indeks).number() == ind; s.skip(1, "OBR")) {
    const Date d = lines.get(f.data).date();
    if (d < start) continue;
    const std::string_view kind = f.kind.of(lines, spare);
    if (kind == "PZ") ++t.purchases;
    // A sale 59 days old counts and one 60 days old does not. Purchases have no such limit beyond
    // the starting date.
    if (is_outflow(kind) && today.jdn() - d.jdn() < kSaleDays) {
      ++t.sales;
      t.sold += lines.get(f.ilosc).number();
    }
  }
  return t;
}

// Two digits with a leading zero, 7 to "07", as used in variable and file names.
std::string two(int mg) {
  return text::pad_left(std::to_string(mg), 2, '0');
}

}  // namespace

std::string alarm_caption(Context& cx) {
  const int mg = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  // For warehouse 3 the name is read from the variable nmg_03.
  return "Magazyn nr: " + std::to_string(mg) + "  -  " +
         text::alltrim(trade::var_text(cx, "nmg_" + two(mg)));
}

bool create_alarm_list(Context& cx) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  // An earlier list is closed before the new one is made, so the caller gets an empty cursor and
  // must not hold on to the old area.
  if (const int a = s.area_of(kAlarms)) s.close(a);
  s.select(0);
  return s.create_cursor(kAlarms, alarm_structure());
}

AlarmResult build_alarm_list(Context& cx, const AlarmChoice& c,
                             const std::function<void(int)>& progress) {
  store::Session& s = *cx.session;
  AlarmResult r;
  trade::AreaGuard guard(cx);
  if (!create_alarm_list(cx)) return r;
  store::WorkArea* mg = s.area(s.area_of("MG"));
  // MG is required, and without it the counts stay at 0. CN, DEW and OBR are optional: a closed
  // one gives blank texts, a price of 0 or no turnover.
  if (!mg) return r;
  store::WorkArea* cn = s.area(s.area_of("CN"));
  store::WorkArea* dew = s.area(s.area_of("DEW"));
  store::WorkArea* obr = s.area(s.area_of("OBR"));
  if (cn) s.set_order(*cn, 1);
  if (dew) s.set_order(*dew, 1);
  if (obr) s.set_order(*obr, 1);
  // The caller's order of MG is remembered here and set back after the loop; the walk itself uses
  // order 1.
  const int mg_order = s.order_number(*mg);
  s.set_order(*mg, 1);
  const Date today = cx.clock().today();
  const std::optional<TurnoverFields> lines =
      obr ? std::optional<TurnoverFields>(std::in_place, *obr->table, today) : std::nullopt;
  // The numbers passed to card, goods, price and row below are positions in these name lists, so
  // changing a list means changing those numbers too.
  const store::BoundFields card(s, "MG",
                                {"indeks", "stan", "stan_dp", "stan_min", "stan_opt", "stan_max"});
  const store::BoundFields goods(s, "CN",
                                 {"znacznik", "kod_prod", "kod_nc", "nazwa", "jedn_miary", "uzup"});
  const store::BoundFields price(s, "DEW", {"cenar"});
  const store::BoundFields row(
      s, kAlarms,
      {"indeks", "kod_prod", "nazwa", "jedn_miary", "stan_min", "stan_max", "stan", "stan_dp",
       "spr", "ils", "ilz", "gr_rab", "gr_kon", "kod_market", "cena_dew", "status"});
  // Read in held slices: each index checked once a slice, not at every step.
  store::SliceHold hold(s, 256);
  for (bool more = s.go_top("MG"); more && !s.eof("MG"); more = s.skip(1, "MG")) {
    hold.step();
    ++r.examined;
    if (progress) progress(r.examined);
    const double ind = card.num(0);
    const std::string key = text::str(ind, 8);
    const bool found = cn && s.seek(*cn, Value(key));
    const double cena_dew = dew && s.seek(*dew, Value(key)) ? price.num(0) : 0;
    const Turnover t = lines ? turnover(s, obr, *lines, ind, today) : Turnover{};
    const double stan = card.num(1), stan_dp = card.num(2), stan_min = card.num(3);
    // The lower of book and available stock is compared, so goods that are present but reserved
    // can still raise an alarm.
    const double usable = std::min(stan, stan_dp);
    // Average sales for a week: 120 sold in 60 days give 120 / 60 * 7 = 14.
    const double weekly = t.sold / kSaleDays * 7;
    const bool marked = found && goods.num(0) == 1;
    // One fulfilled condition is enough, and ch_all lists the item without any. Comparisons are
    // strict, so stock exactly at the minimum raises no alarm.
    bool listed = (c.ch_min && usable < stan_min) || (c.ch_sred && usable < weekly) ||
                  (c.ch_zero && t.sales >= kOften && usable == 0) ||
                  (c.ch_kup && t.purchases >= kOften) || (c.ch_znacz && marked) || c.ch_all;
    // Applied after the other conditions and able to overrule them all, ch_all included: an item
    // whose stan_opt is 0 is dropped.
    if (listed && c.ch_opt && card.num(4) == 0) listed = false;
    if (!listed) continue;
    // After a failed seek CN does not stand on this item's record, so the texts are left empty
    // instead of being read from it.
    auto g = [&](size_t k) { return found ? goods.txt(k) : std::string(); };
    const std::string kod = g(1);
    // At most six characters of kod_nc; the status column takes the first three of them, so
    // "ABCDEF12" gives "ABCDEF" and "ABC".
    const std::string market = text::left(text::rtrim(g(2)), 6);
    row.append({{0, Value(ind, 0)},
                {1, Value(kod)},
                {2, Value(g(3))},
                {3, Value(g(4))},
                {4, Value(stan_min, 2)},
                {5, Value(card.num(5), 2)},
                {6, Value(stan, 2)},
                {7, Value(stan_dp, 2)},
                {8, Value(text::round_half(weekly, 2), 2)},
                {9, Value(t.sales)},
                {10, Value(t.purchases)},
                {11, Value(text::substr(g(5), 2, 2))},
                {12, Value(text::substr(kod, 3, 3))},
                {13, Value(market)},
                {14, Value(cena_dew, 2)},
                {15, Value(text::left(market, 3))}});
    ++r.listed;
  }
  s.set_order(*mg, mg_order);
  // The list is left on its first row, ready to be shown.
  s.go_top(kAlarms);
  return r;
}

bool send_alarm_list(Context& cx, const std::string& folder) {
  store::Session& s = *cx.session;
  const fs::path dir = trade::data_path(cx, text::alltrim(folder));
  std::error_code ec;
  // The calls given ec report failure through it and do not throw. Whether the folder could be
  // made is decided by the test that follows, not by ec.
  if (!fs::is_directory(dir, ec)) fs::create_directories(dir, ec);
  // Blank input is tested on its own, because the path made from it may well be an existing
  // folder.
  if (text::alltrim(folder).empty() || !fs::is_directory(dir, ec)) {
    tell(cx, "Błędny folder...", "Nic z tego...", 4);
    return false;
  }
  if (!trade::is_open(s, kAlarms)) return false;
  const int mg = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  const std::string name = "stany_" + two(mg);
  store::CopySpec spec;
  spec.type = store::CopyType::Xl5;
  // Copying moves through the list, so the position is noted and restored, even after a failed
  // copy. 0 means the list stood past its end and there is no row to return to.
  const uint32_t at = s.eof(kAlarms) ? 0 : s.recno(kAlarms);
  const bool ok = store::copy_to(s, kAlarms, dir / (name + ".xls"), spec);
  if (at) s.go(at, kAlarms);
  if (!ok) return false;
  std::string shown = text::alltrim(folder);
  // Only the text shown to the user is built here, with one backslash between folder and name; the
  // file itself was written through dir.
  if (!shown.empty() && shown.back() != '\\') shown += "\\";
  if (cx.dialogs) cx.dialogs->tell("Wygenerowano plik: " + shown + name, "Gotowe...", 5);
  return true;
}

}  // namespace qel::orders
