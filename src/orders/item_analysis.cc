/*
 * Adds up one item's turnover from its OBR lines and builds the list of its substitutes in the
 * cursor ZMN_TMP. The analysis hands its result back by value: the lines are copied out, sorted
 * newest first and walked until one falls outside the window. The substitute list is filled in
 * passes that depend on each other: direct substitutes first, then the chain of each, then stock
 * and price for the rows whose goods are known. A table that is not open is passed over, so its
 * figures stay at zero or its rows are not added.
 */
#include "orders/item_analysis.h"

#include <algorithm>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/substitutes.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::val;

namespace {

// Slot 1 the current calendar month, 2 the previous … 9; 0 older.
int slot_of(Date today, Date d) {
  // Days of the month play no part. With today in March 2024, a line of December 2023 gives 12 + 3
  // - 12 = 3 months back, so slot 4. A date in a later month gives a negative number and slot 0,
  // as an old one does.
  const int back = (today.year() - d.year()) * 12 + today.month() - d.month();
  return back >= 0 && back < 9 ? back + 1 : 0;
}

}  // namespace

// The slot must be 1 to 9, since it indexes the arrays without a check; the 0 that slot_of gives
// for older lines may not be passed on.
std::string ItemAnalysis::month_label(int slot) const {
  const int i = slot - 1;
  const std::string mm = text::pad_left(std::to_string(month[i]), 2, '0') + ":";
  return mm + (month_out[i] == 0 ? std::string("---,-") : text::number_text(month_out[i], 1));
}

ItemAnalysis analyse_item(Context& cx, double ind) {
  ItemAnalysis a;
  store::Session& s = *cx.session;
  const Date today = cx.clock().today();
  for (int i = 0; i < 9; ++i) {
    int m = today.month() - i;
    while (m <= 0) m += 12;
    // Months before January wrap into the year before: in February, i = 3 gives -1, which becomes
    // 11. This is done before the return for index 0, so the labels have their month numbers even
    // with no item.
    a.month[i] = m;
  }
  if (ind == 0) return a;
  trade::AreaGuard guard(cx);
  if (trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind)) {
    a.card = true;
    a.smin = num(s, "MG", "stan_min");
    a.smax = num(s, "MG", "stan_max");
    a.stan = num(s, "MG", "stan");
    a.stan_dp = num(s, "MG", "stan_dp");
  }
  struct Line {
    Date d;
    std::string kind;
    double qty, cost;
  };
  std::vector<Line> lines;
  if (trade::is_open(s, "OBR") && trade::seek_in(s, "OBR", 1, Value(text::str(ind, 8)))) {
    while (!s.eof("OBR") && num(s, "OBR", "indeks") == ind) {
      lines.push_back({val(s, "OBR", "data").date(), text::alltrim(txt(s, "OBR", "rodzaj")),
                       num(s, "OBR", "ilosc"), num(s, "OBR", "cenaz")});
      s.skip(1, "OBR");
    }
  }
  // The walk below stops at the first line that is too old, which is right only with the newest
  // lines in front. Lines of one day keep their order from OBR.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& x, const Line& y) { return x.d > y.d; });
  if (!lines.empty()) {
    // An item whose newest line is older than the window still shows that date, with one day and
    // zero totals.
    a.od = a.dd = lines.front().d;
    a.days = 1;
  }
  const Date limit = today.plus_days(-720);
  bool any = false;
  for (const Line& l : lines) {
    if (l.d < limit) break;
    any = true;
    a.od = l.d;
    // Both end days count: lines from 1 to 10 March make 10 days. A line of a kind that enters no
    // total still widens the span.
    a.days = a.dd.jdn() - a.od.jdn() + 1;
    const int slot = slot_of(today, l.d);
    const bool sale = (!l.kind.empty() && l.kind[0] == 'F') || l.kind == "DS";
    const bool issue = l.kind == "RW" || l.kind == "DW" || l.kind == "KM";
    // An MM line is a receipt only with a positive quantity; one with zero or less goes into none
    // of the totals.
    const bool receipt = l.kind.rfind("PZ", 0) == 0 || (l.kind.rfind("MM", 0) == 0 && l.qty > 0);
    if (sale) {
      a.sale_q += l.qty;
      a.sale_v += l.qty * l.cost;
    } else if (issue) {
      a.out_q += l.qty;
      a.out_v += l.qty * l.cost;
    } else if (receipt) {
      a.buy_q += l.qty;
      a.buy_v += l.qty * l.cost;
    }
    if ((sale || issue) && slot) a.month_out[slot - 1] += l.qty;
  }
  if (any && a.days > 0) {
    // The span runs from the oldest line in the window to the newest, not to today: 120 bought
    // over 90 days gives 120 / 90 * 30 = 40.0.
    a.avg_buy = text::round_half(a.buy_q / a.days * 30, 1);
    a.avg_sale = text::round_half(a.sale_q / a.days * 30, 1);
    a.avg_out = text::round_half(a.out_q / a.days * 30, 1);
  }
  for (auto [alias, cust] : {std::pair{"ZMP_O", true}, std::pair{"ZMP_D", false}}) {
    if (!trade::is_open(s, alias) || !trade::seek_in(s, alias, 1, Value(text::str(ind, 8))))
      continue;
    while (!s.eof(alias) && num(s, alias, "indeks") == ind) {
      // Ordered 10, delivered 4 and reserved 2 leaves 4 open for a customer's order, but 6 for a
      // supplier's. Each line is cut off at zero, so an overfulfilled one does not reduce the
      // others.
      const double q = num(s, alias, "ilosc") - num(s, alias, "realizacja") -
                       (cust ? num(s, alias, "rezerwacja") : 0);
      (cust ? a.zam_odb : a.zam_dst) += std::max(q, 0.0);
      s.skip(1, alias);
    }
  }
  return a;
}

bool create_substitutes(Context& cx) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (const int a = s.area_of("ZMN_TMP")) s.close(a);
  s.select(0);
  store::Structure st;
  for (const char* l : {"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "DOSTAWCA,N,6", "CENAZ,N,10,2",
                        "STAN,N,10,3", "STAN_DP,N,10,3", "LEV,N,6", "REKORD,N,8"}) {
    store::FieldDef d;
    store::parse_field_line(l, d);
    st.push_back(d);
  }
  if (!s.create_cursor("ZMN_TMP", st)) return false;
  return s.index_on(*s.area("ZMN_TMP"), "zmn1", "kod_prod");
}

void fill_substitutes(Context& cx, const std::string& kdp, double shown_index) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ZMN_TMP") && !create_substitutes(cx)) return;
  trade::AreaGuard guard(cx);
  s.zap("ZMN_TMP");
  // Codes not found among the goods get index 0 below. With no shown index, -999 keeps those rows
  // from being taken for the shown item and left out.
  const double own = shown_index == 0 ? -999 : shown_index;
  const std::string code = text::rtrim(kdp);
  if (code.empty() || !trade::is_open(s, "ZAMIEN")) return;
  const char* cn = trade::is_open(s, "CNZ") ? "CNZ" : "CN";
  struct Pair {
    std::string kdz;
    double dostawca, cenaz;
  };
  std::vector<Pair> pairs;
  const std::string key = text::pad_right(text::upper(code), 20);
  if (trade::seek_in(s, "ZAMIEN", 1, Value(key))) {
    while (!s.eof("ZAMIEN") &&
           text::pad_right(text::upper(txt(s, "ZAMIEN", "kod_prod")), 20) == key) {
      pairs.push_back({text::rtrim(txt(s, "ZAMIEN", "kod_prod_z")), num(s, "ZAMIEN", "dostawca"),
                       num(s, "ZAMIEN", "cenaz")});
      s.skip(1, "ZAMIEN");
    }
  }
  auto listed = [&](const std::string& kd) {
    store::WorkArea* wa = s.area("ZMN_TMP");
    s.set_order(*wa, 1);
    return s.seek(*wa, Value(text::pad_right(kd, 20)));
  };
  for (const Pair& p : pairs) {
    double ind = 0, sup = p.dostawca, rec = 0;
    std::string name = "---";
    if (trade::seek_in(s, cn, 2, Value(text::pad_right(text::upper(p.kdz), 20)))) {
      ind = num(s, cn, "indeks");
      name = txt(s, cn, "nazwa");
      sup = num(s, cn, "dostawca");
      rec = s.recno(cn);
    }
    if (listed(p.kdz) || ind == own) continue;
    if (s.append_blank("ZMN_TMP"))
      s.replace("ZMN_TMP", {{"indeks", Value(ind, 0)},
                            {"nazwa", Value(name)},
                            {"kod_prod", Value(p.kdz)},
                            {"dostawca", Value(sup, 0)},
                            {"cenaz", Value(p.cenaz, 2)},
                            {"lev", Value(0)},
                            {"rekord", Value(rec, 0)}});
  }
  // The direct codes are gathered before the chains are followed, so the starting points are fixed
  // whatever get_in_z does to the cursor.
  std::vector<std::string> first;
  store::WorkArea* zmn = s.area("ZMN_TMP");
  s.set_order(*zmn, 0);
  s.scan(*zmn, [&] {
    first.push_back(text::rtrim(txt(s, "ZMN_TMP", "kod_prod")));
    return true;
  });
  s.set_order(*zmn, 1);
  for (const std::string& kd : first) {
    // The level is set back for each code, so one chain does not start at the depth where the last
    // ended.
    trade::set_var(cx, "glob_level", Value(0));
    shell::lib::get_in_z(cx, kd);
  }
  std::vector<uint32_t> rows;
  s.set_order(*zmn, 0);
  s.scan(*zmn, [&] {
    if (num(s, "ZMN_TMP", "indeks") != 0) rows.push_back(s.recno("ZMN_TMP"));
    return true;
  });
  for (uint32_t r : rows) {
    s.go(r, "ZMN_TMP");
    const double ind = num(s, "ZMN_TMP", "indeks");
    double stan = 0, dp = 0, price = num(s, "ZMN_TMP", "cenaz");
    if (trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind)) {
      stan = num(s, "MG", "stan");
      dp = num(s, "MG", "stan_dp");
      const double wz = num(s, "MG", "stan_wz"), cz = num(s, "MG", "cenaz");
      // With stock the price is stan_wz / stan, so 50 over 4 gives 12.50; without stock it is the
      // card's cenaz. If both are zero, the price already in the row stays.
      if (stan != 0 || cz != 0) price = stan != 0 ? wz / stan : cz;
    }
    s.go(r, "ZMN_TMP");
    s.replace("ZMN_TMP", {{"stan", Value(stan, 3)},
                          {"stan_dp", Value(dp, 3)},
                          {"cenaz", Value(trade::r2(price), 2)}});
  }
  s.go_top("ZMN_TMP");
}

}  // namespace qel::orders
