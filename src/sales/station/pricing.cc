/*
 * Keeps the prices, discounts and currency amounts of one sales line consistent with each other.
 * Field values are gathered into a Prices, one of the r rules recalculates what depends on the
 * value just changed, and the result goes back to the fields. The rules touch only the Prices they
 * are given, so they can be chained. Looking up an item fills the line from the tables and then
 * passes through the same rules.
 */
#include "sales/station/pricing.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "sales/station/fields.h"
#include "trade/documents/prices.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;

namespace {

// Negative rates are codes that count as 0 %; pole_tow stores -2 when ch_oo is set, which makes
// gross equal net.
double rate_v(double v) {
  return v < 0 ? 0 : v;
}

void nd_from_n(Prices& p) {
  p.Nd = p.r != 0 ? text::round_half(p.N / p.r, 2) : p.N;
}

// N 10 at v 23 gives G 12.30. A gross derived from the net always matches it, so the red mark goes
// off.
void g_from_n(Prices& p) {
  p.G = text::round_half(p.N * (100 + rate_v(p.v)) / 100, 2);
  p.gross_red = false;
}

// The average rate of a currency on the latest day on or before `day`,
// else its newest one; 0 and an empty date without any.
double currency_rate(Context& cx, const std::string& wl, Date day, Date& when) {
  store::Session& s = *cx.session;
  when = Date();
  if (!trade::is_open(s, "TAB_KUR")) return 0;
  trade::AreaGuard g(cx);
  double best = 0;
  Date best_day, newest_day;
  double newest = 0;
  store::WorkArea* wa = s.area("TAB_KUR");
  // One pass tracks both candidates, so rows may come in any date order; of two rows with the same
  // date the first wins. For day 10 and rows dated 8, 9 and 12, row 9 is taken.
  s.scan(*wa, [&] {
    if (text::alltrim(txt(s, "TAB_KUR", "waluta")) != wl) return true;
    const Date d = trade::val(s, "TAB_KUR", "data").date();
    const double k = num(s, "TAB_KUR", "kurs_sr");
    if (d <= day && (best_day.empty() || d > best_day)) best_day = d, best = k;
    if (newest_day.empty() || d > newest_day) newest_day = d, newest = k;
    return true;
  });
  if (!best_day.empty()) return when = best_day, best;
  return when = newest_day, newest;
}

}  // namespace

// Solves e so that d and e together explain N: B 100, N 80, d 5 gives e 15. With B or N at zero, e
// stays as it was.
void r5_net_set(Prices& p) {
  if (p.B != 0 && p.N != 0) p.e = text::round_half((p.B - p.N) / p.B * 100, 3) - p.d;
}

// Turns the level price L into a discount off B. B 3, L 2, d 0 gives e 33.3 and N 2.00, after
// which r5_net_set refines e to 33.333 from the rounded net. An L that is zero or not below B
// gives no discount, so N is then B less d alone.
void r1_level_set(Prices& p) {
  p.e = 0;
  if (p.L != 0 && p.B != 0 && p.B - p.L > 0) p.e = text::round_half((p.B - p.L) / p.B * 100, 1);
  p.N = text::round_half(p.B * (100 - (p.d + p.e)) / 100, 2);
  r5_net_set(p);
  nd_from_n(p);
  g_from_n(p);
}

// The limit covers d and e together: limit 12, d 5, e 10 cuts e to 7. Without a B there is nothing
// to recalculate and N stays.
void r2_discount_left(Prices& p, double limit) {
  p.e = std::min(p.e, limit - p.d);
  if (p.B != 0) {
    p.N = text::round_half(p.B * (100 - (p.d + p.e)) / 100, 2);
    r5_net_set(p);
    nd_from_n(p);
  }
}

void r3_net_typed(Prices& p) {
  if (p.B != 0 && p.N != 0) p.e = text::round_half((p.B - p.N) / p.B * 100, 3) - p.d;
  g_from_n(p);
  if (p.r != 0) p.Nd = text::round_half(p.N / p.r, 2);
}

// Not every gross can be reached from a net in whole hundredths. At v 23, G 10.03 gives N 8.15,
// which leads back to 10.02, so gross_red is set and the typed G is kept.
void r4_gross_typed(Prices& p) {
  p.N = text::round_half(p.G / (100 + rate_v(p.v)) * 100, 2);
  r5_net_set(p);
  nd_from_n(p);
  p.gross_red = text::round_half(p.N * (100 + rate_v(p.v)) / 100, 2) != p.G;
}

// Nd stays exactly as typed and is not derived again from the rounded N.
void r6_currency_net_typed(Prices& p) {
  p.N = text::round_half(p.Nd * p.r, 2);
  r5_net_set(p);
  g_from_n(p);
}

// B and L become equal, so the net ends at the full converted price and e cancels d: C 25, k 4, d
// 5 gives N 100 and e -5.
void r7_rate_left(Prices& p) {
  p.B = text::round_half(p.C * p.k, 2);
  p.L = text::round_half(p.C * p.k, 2);
  r1_level_set(p);
  p.N = p.L;
  r5_net_set(p);
  nd_from_n(p);
}

// Two rates are kept apart: r belongs to the currency net Nd, k to the currency price C.
Prices read_prices(Context& cx) {
  Prices p;
  p.B = fnum(cx, "pole_cenas");
  p.L = fnum(cx, "pole_cenas2");
  p.d = fnum(cx, "pole_rab");
  p.e = fnum(cx, "pole_rab1");
  p.N = fnum(cx, "pole_cenar");
  p.G = fnum(cx, "pole_cenab");
  p.Nd = fnum(cx, "pole_cenat2");
  p.r = fnum(cx, "pole_kursu");
  p.C = fnum(cx, "pole_cenat");
  p.k = fnum(cx, "pole_kurs");
  p.v = fnum(cx, "pole_vat");
  return p;
}

// Leaves out d, r and v, which no rule changes. The margin text reads pole_cenaz from the fields,
// so the cost must be stored before this call.
void write_prices(Context& cx, const Prices& p) {
  fset(cx, "pole_cenas", Value(p.B, 3));
  fset(cx, "pole_cenas2", Value(p.L, 3));
  fset(cx, "pole_rab1", Value(p.e, 3));
  fset(cx, "pole_cenar", Value(p.N, 3));
  fset(cx, "pole_cenab", Value(p.G, 3));
  fset(cx, "pole_cenat2", Value(p.Nd, 3));
  fset(cx, "pole_cenat", Value(p.C, 3));
  fset(cx, "pole_kurs", Value(p.k, 8));
  fset(cx, "lab_marza", Value(margin_text(fnum(cx, "pole_cenaz"), p.N)));
}

double discount_limit(Context& cx) {
  return std::max(fnum(cx, "rab_kl"), trade::var_num(cx, "has_rabat_t"));
}

// The margin is a share of the net price, not of the cost: cost 80, net 100 gives 20.0 %.
std::string margin_text(double cost, double net) {
  if (cost == 0 || net == 0) return "Marża nieznana";
  return "Marża wynikowa: " + text::alltrim(text::str((net - cost) / net * 100, 10, 1)) + " %";
}

// The length test is needed because find would also accept an empty text or a run such as "12".
std::string price_type(const std::string& t) {
  const std::string s = text::alltrim(t);
  return s.size() == 1 && std::string("DH123456789").find(s) != std::string::npos ? s : "D";
}

void line_currency(Context& cx, const std::string& wl) {
  fset(cx, "pole_waluta", Value(wl));
  if (wl == "PLN") {
    fset(cx, "pole_kurs", Value(1));
    fset(cx, "lab_tab", Value(""));
    return;
  }
  // The date must be filled first, as the rate is looked up for the day before it.
  if (fdate(cx, "pole_data").empty()) fset(cx, "pole_data", Value(today(cx)));
  Date when;
  const double k = currency_rate(cx, wl, fdate(cx, "pole_data").plus_days(-1), when);
  fset(cx, "pole_kurs", Value(k, 8));
  fset(cx, "lab_tab", Value(when.empty() ? std::string() : text::dtoc(when)));
}

void pole_tow(Context& cx, double ind) {
  store::Session& s = *cx.session;
  const std::string tp = price_type(ftxt(cx, "pole_typc"));
  fset(cx, "pole_typc", Value(tp));
  trade::set_var(
      cx, "glob_odb",
      Value(trade::var_text(cx, "std_censp") == "O" ? fnum(cx, "pole_ktr") : fnum(cx, "pole_nbc"),
            0));
  // clear_entry would lose the currency chosen for the line, so it is carried over.
  const std::string keep_wl = ftxt(cx, "pole_waluta");
  clear_entry(cx);
  fset(cx, "pole_waluta", Value(keep_wl));
  fset(cx, "pole_indeks", Value(ind, 0));
  if (fdate(cx, "pole_data").empty()) fset(cx, "pole_data", Value(today(cx)));
  // The lookup ends in the line-currency price where it can be typed, else
  // in the line discount.
  if (ind == 0 || !trade::seek_index(s, "CN", ind)) {
    // Without an item the entry stays cleared and no price is worked out.
    fset(cx, "lab_marza", Value(margin_text(0, 0)));
    focus_to(cx, "pole_rab1");
    return;
  }
  focus_to(cx, fbox(cx, "ch_used") ? "pole_cenat" : "pole_rab1");
  if (fbox(cx, "ch_used") && ftxt(cx, "pole_waluta").empty()) fset(cx, "pole_waluta", Value("EUR"));
  const std::string uzup = txt(s, "CN", "uzup");
  const bool service = text::left(uzup, 1) == "U";
  fset(cx, "pole_nazwa_1", Value(text::rtrim(txt(s, "CN", "nazwa"))));
  fset(cx, "pole_nazwa_2", Value(text::rtrim(txt(s, "CN", "nazwa_brd"))));
  fset(cx, "pole_kod_prod", Value(text::rtrim(txt(s, "CN", "kod_prod"))));
  fset(cx, "pole_jedn_miary", Value(text::rtrim(txt(s, "CN", "jedn_miary"))));
  fset(cx, "pole_pkwiu", Value(text::rtrim(txt(s, "CN", "pkwiu"))));
  fset(cx, "pole_vat", Value(fbox(cx, "ch_oo") ? -2.0 : num(s, "CN", "vat"), 0));
  fset(cx, "pole_kontr_kat", Value(text::rtrim(txt(s, "CN", "kat_1"))));
  fset(cx, "pole_grt", Value(text::substr(uzup, 2, 2)));
  fset(cx, "pole_usluga", Value(service ? "T" : "N"));
  const std::string kit = text::alltrim(txt(s, "CN", "zestaw"));
  const std::string kit_type = text::alltrim(txt(s, "CN", "typ_zest"));
  const double own_margin = num(s, "CN", "marza_2");
  if (!service) {
    trade::test_stan(cx, ind, "");
    fset(cx, "pole_stan", Value(trade::var_num(cx, "glob_stan"), 3));
    fset(cx, "pole_stan_dp", Value(trade::var_num(cx, "glob_stan_dp"), 3));
  }
  // This one day serves both the price lookups and the currency rate below.
  const Date day = std_flag(cx, 39) ? fdate(cx, "pole_data").plus_days(-1) : today(cx);
  // Seeks the item again so that later reads of CN don't depend on where the lookups left the
  // record.
  trade::seek_index(s, "CN", ind);
  Prices p = read_prices(cx);
  // B is always the retail or wholesale price. Another type, such as "3", replaces only L further
  // down, so r1_level_set shows the difference as a discount.
  p.B = text::val(trade::test_cena(cx, ind, tp == "H" ? "H" : "D", day));
  fset(cx, "lab_cen", Value(tp == "H" ? "Cena hurtowa" : "Cena detaliczna"));
  p.L = p.B;
  p.C = p.B;
  const std::string wl = ftxt(cx, "pole_waluta");
  if (!wl.empty() && wl != "PLN") {
    Date when;
    double k = currency_rate(cx, wl, day, when);
    // An empty date means the currency has no rate at all; 1 then leaves C equal to B.
    if (k == 0 && when.empty()) k = 1;
    p.k = k;
    fset(cx, "lab_tab", Value(when.empty() ? std::string() : text::dtoc(when)));
    if (k != 0) p.C = text::round_half(p.B / k, 2);
  }
  if (tp != "D" && tp != "H") {
    trade::seek_index(s, "CN", ind);
    p.L = text::val(trade::test_cena(cx, ind, tp, day));
  }
  trade::seek_index(s, "CN", ind);
  if (kit == "Z" && (kit_type == "K" || kit_type == "P" || kit_type == "D")) {
    fset(cx, "pole_zestaw", Value(ind, 0));
    fset(cx, "pole_lok", Value(kit_type + "-ZESTAW"));
  } else if (service) {
    fset(cx, "pole_lok", Value("USLUGA"));
  }
  // Takes the place of the pkwiu copied from the item above.
  if (own_margin > 0)
    fset(cx, "pole_pkwiu", Value("min: " + text::alltrim(text::str(own_margin, 10, 1)) + "%"));
  double cost = 0;
  if (!service && trade::seek_index(s, "MG", ind)) {
    const double stan = num(s, "MG", "stan");
    // Average unit cost of the stock: stan_wz 250 over stan 20 gives 12.50. At zero stock the
    // stored cenaz is used. A service, or an item not in MG, keeps cost 0 and its margin shows as
    // unknown.
    cost = stan != 0 ? text::round_half(num(s, "MG", "stan_wz") / stan, 2) : num(s, "MG", "cenaz");
    if (kit != "Z") {
      fset(cx, "pole_lok", Value(text::rtrim(txt(s, "MG", "lokal"))));
      fset(cx, "pole_lok_r", Value(text::rtrim(txt(s, "MG", "lokal_rez"))));
    }
  }
  fset(cx, "pole_cenaz", Value(cost, 4));
  trade::set_var(cx, "glob_cenaz", Value(cost, 4));
  // For these kits the figures from ask_stan_zest replace those of test_stan; both variables are
  // zeroed first so nothing is left from an earlier item.
  if (kit == "Z" && (kit_type == "K" || (kit_type == "P" && !std_flag(cx, 12)))) {
    cx.vars->set("sstk", Value(0));
    cx.vars->set("sstp", Value(0));
    trade::ask_stan_zest(cx, ind);
    fset(cx, "pole_stan", Value(trade::var_num(cx, "sstk"), 3));
    fset(cx, "pole_stan_dp", Value(trade::var_num(cx, "sstp"), 3));
  }
  // Has to follow the kit figures, which may have changed pole_stan.
  if (fnum(cx, "pole_stan") <= 0) fset(cx, "pole_kontr_kat", Value(""));
  r1_level_set(p);
  write_prices(cx, p);
}

}  // namespace qel::sales
