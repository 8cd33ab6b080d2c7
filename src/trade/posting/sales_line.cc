/*
 * Moves stock for sales lines in two stages and checks a document before it is registered. While a
 * line is being entered, zdejm_stan_dp moves stan_dp alone; at registration sprzed_one_el books
 * the batches, the MG card and an OBR turnover row under one lock. The check reads MG and DSP
 * without writing to them and gathers its messages in error_ktrk. Within a line the cost travels
 * through the variable cen_zak, so the order of the calls decides which cost is booked. For kits,
 * the reservation and the check may go down to the component rows instead of the kit's own card.
 */
#include "trade/posting/sales_line.h"

#include <cmath>

#include "platform/store/bound_fields.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "trade/posting/batches.h"
#include "trade/posting/kit_rows.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/reservation.h"
#include "trade/posting/stock_card.h"

namespace qel::trade {
namespace {

// Both the starting value for the minimum over a kit's components and the cap on the result, so a
// kit of services alone comes out as this number.
constexpr double kNoLimit = 9999999;

// Goods not found in CNZ keep the defaults and so pass for plain goods, neither service nor kit; a
// caller that must tell them apart looks at found.
struct GoodsKind {
  bool found = false;
  bool service = false;
  bool kit = false;
  char kit_type = ' ';
  double vat = 0;
  CardGoods card;  // what the stock card's posting reads of the goods
};

// The goods fields goods_kind reads, found once for a run of lines.
struct KindFields {
  // goods_kind reads these by position, so the order of the names and the numbers passed to txt()
  // and num() have to change together.
  explicit KindFields(store::Session& s)
      : f(s, "CNZ", {"uzup", "zestaw", "typ_zest", "vat", "status_1"}) {}
  store::BoundFields f;
};

GoodsKind goods_kind(store::Session& s, double ind, const KindFields& k) {
  GoodsKind g;
  if (!seek_index(s, "CNZ", ind)) return g;
  const store::BoundFields& f = k.f;
  g.found = true;
  g.service = f.txt(0).starts_with("U");
  g.kit = f.txt(1).starts_with("Z");
  const std::string t = f.txt(2);
  g.kit_type = t.empty() ? ' ' : t[0];
  g.vat = f.num(3);
  // The second flag makes the card's sale posting leave stan, stan_wz and stan_ws alone for K and
  // D kits and add to the sales totals only.
  g.card = {g.service, g.kit && (g.kit_type == 'K' || g.kit_type == 'D'),
            f.txt(4).starts_with("B")};
  return g;
}

GoodsKind goods_kind(store::Session& s, double ind) {
  return goods_kind(s, ind, KindFields(s));
}

// stan_wz / stan (not below 0), or cenaz at zero stock, of the current MG card.
double card_cost(store::Session& s) {
  // Unlike card_average, which takes the absolute value, a negative quotient becomes 0 here: stan
  // -2 with stan_wz 30 gives 0, where card_average gives 15.
  const double stan = num(s, "MG", "stan");
  if (stan != 0) return std::max(num(s, "MG", "stan_wz") / stan, 0.0);
  return num(s, "MG", "cenaz");
}

// Appends to whatever the variable holds. check_ktrk empties it first; check_kt_one called by
// itself does not.
void add_error(Context& cx, const std::string& line) {
  set_var(cx, "error_ktrk", Value(var_text(cx, "error_ktrk") + line + " \r\n"));
}

std::string qty_text(double q) {
  return text::number_text(q, 2);
}

// A step of the line failed: the document's posting is undone as a whole.
double line_failed(Context& cx) {
  set_var(cx, "was_err", Value(true));
  post_failed(cx);
  return 0;
}

}  // namespace

double sprzed_one_el(Context& cx, const SalesLine& l) {
  AreaGuard guard(cx);
  PostingLock lock(cx);
  if (!lock.held()) return 0;
  store::Session& s = *cx.session;
  const GoodsKind g = goods_kind(s, l.ind);
  const bool contract = var_flag(cx, "test_keb") && !g.service;
  const std::string ktk = txt(s, "FAK", "kontr_kat");
  // The card's posting keeps a cen_zak above 0 as the caller's cost, so a value left from the
  // previous line would be booked on this one.
  set_var(cx, "cen_zak", Value(0));
  set_var(cx, "cen_zak2", Value(0));
  // Has to come before upd_mg: the batch cost put into cen_zak then takes precedence over the
  // card's average. Without a contract cen_zak stays 0 and the card fills in its own cost.
  if (contract) set_var(cx, "cen_zak", Value(upd_dsp(cx, l.rdz, l.ind, l.szt, ktk)));
  MgLine card_line = l;
  // Changed in the copy only; the OBR row below still gets the line's own status.
  if (g.service) card_line.kr = "U";
  if (!upd_mg(cx, card_line, g.card)) return line_failed(cx);
  const double cost = var_num(cx, "cen_zak");
  // Sought after the card was posted, so OBR records the stock left by this line: 10 on the card
  // and 3 sold gives 7. Goods without a card give 0.
  const double stan = seek_index(s, "MG", l.ind) ? num(s, "MG", "stan") : 0;
  std::string wg_zam = txt(s, "FAK", "wg_zam");
  if (wg_zam.find_first_not_of(' ') == std::string::npos) wg_zam = txt(s, "FAK", "dokument");
  const bool no_vat = var_flag(cx, "un") || var_flag(cx, "ex");
  if (!post_append(cx, "OBR",
                   {{"indeks", Value(l.ind, 0)},
                    {"ilosc", Value(l.szt)},
                    {"rodzaj", Value(l.rdz)},
                    {"data", cx.vars->get("ff_data")},
                    {"num_ewid", Value(var_num(cx, "ne"), 0)},
                    {"time_rej", cx.vars->get("tm")},
                    {"subkonto", Value(var_num(cx, "sb"), 0)},
                    {"licz_porz", Value(var_num(cx, "lp"), 0)},
                    {"kontrahent", Value(var_num(cx, "ktr"), 0)},
                    {"vat", Value(no_vat ? 0.0 : g.vat, 0)},
                    {"cenar", Value(l.cr)},
                    {"cenas", Value(l.cs)},
                    {"cenat", Value(l.ct)},
                    {"waluta", Value(l.wl)},
                    {"cenaz", Value(cost)},
                    {"status", Value(l.kr)},
                    {"stan", Value(stan)},
                    {"wg_zam", Value(wg_zam)},
                    {"wg_zam_d", val(s, "FAK", "wg_zam_d")},
                    {"kontr_nr", val(s, "FAK", "kontr_nr")},
                    {"kontr_dt", val(s, "FAK", "kontr_dt")},
                    {"kontr_kat", Value(ktk)}}))
    return line_failed(cx);
  // Without a contract the batches are drawn down only after the turnover row is written, and
  // their result is not used: the cost returned is the card's.
  if (!contract && !g.service) upd_dsp(cx, l.rdz, l.ind, l.szt, ktk);
  return cost;
}

double zdejm_stan_dp(Context& cx, double ind, double il) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const GoodsKind g = goods_kind(s, ind);
  // A produced kit is reserved on its own card only when test_prd_stan is set; otherwise its
  // components are reserved below.
  const bool own_stock = !g.kit || (g.kit_type == 'P' && var_flag(cx, "test_prd_stan"));
  if (own_stock) {
    const StockMove m = il > 0 ? take_available(cx, ind, il, kSaleLine)
                               : give_back_available(cx, ind, -il, kSaleLine);
    // Relies on the reservation leaving MG on the card. The quantity may have been cut by the
    // bound, which the caller is not told: the return value is a unit cost, and 0 also when there
    // is no card or no lock.
    return m.held ? card_cost(s) : 0;
  }
  if (g.kit_type != 'P') return 0;  // kits K and D hold no stock of their own
  double cost = 0;
  PostingLock lock(cx);  // every component's card, or none
  if (!lock.held()) return 0;
  for (const KitRow& c : kit_rows(s, ind)) {
    // Services and components without a card are neither reserved nor costed. The seek also places
    // MG for card_cost when il is 0 and nothing is moved.
    if (goods_kind(s, c.ind).service || !seek_index(s, "MG", c.ind)) continue;
    const double q = il * c.qty;
    if (q > 0) take_available(cx, c.ind, q, kKitComponent);
    if (q < 0) give_back_available(cx, c.ind, -q, kKitComponent);
    // Cost of one kit, whatever il is: components of 2 at 10 and 1 at 5 give 25.
    cost += card_cost(s) * c.qty;
  }
  return cost;
}

double ask_stan_zest(Context& cx, double ind) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  double sstk = kNoLimit, sstp = kNoLimit;
  const GoodsKind g = goods_kind(s, ind);
  const std::vector<KitRow> parts = kit_rows(s, ind);
  const auto done = [&] {
    set_var(cx, "sstk", Value(sstk, 0));
    set_var(cx, "sstp", Value(sstp, 0));
    return std::min(sstk, sstp);
  };
  if (g.kit && g.kit_type == 'K' && parts.empty()) {
    sstk = sstp = 0;
    return done();
  }
  // Kits that can still be made from components are added to those already on the kit's own card;
  // K and D kits keep 0 here.
  double own_k = 0, own_p = 0;
  if (g.service) {
    own_k = own_p = kNoLimit;
  } else if ((!g.kit || g.kit_type == 'P') && seek_index(s, "MG", ind)) {
    own_k = num(s, "MG", "stan");
    own_p = num(s, "MG", "stan_dp");
  }
  for (const KitRow& c : parts) {
    const GoodsKind cg = goods_kind(s, c.ind);
    if (!cg.found) {
      sstk = sstp = 0;
    } else if (cg.service) {
      continue;
    } else if (!seek_index(s, "MG", c.ind) || c.qty == 0) {
      sstk = sstp = 0;  // a row of quantity 0 allows no kit
    } else {
      // The scarcest component decides, in whole kits: stock 10 at 3 per kit allows 3, and 2
      // finished kits on the card make it 5. A 0 set by an earlier row cannot be raised again, as
      // min only lowers.
      sstk = std::min(sstk, std::trunc(num(s, "MG", "stan") / c.qty));
      sstp = std::min(sstp, std::trunc(num(s, "MG", "stan_dp") / c.qty));
    }
  }
  sstk = std::min(sstk + own_k, kNoLimit);
  sstp = std::min(sstp + own_p, kNoLimit);
  return done();
}

namespace {

// check_kt_one for goods whose kind the caller has just read.
bool check_known(Context& cx, double ind, double il, const std::string& ktk, const std::string& tpd,
                 const GoodsKind& g) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (g.service) return true;
  // A missing card counts as zero stock.
  const double stan = seek_index(s, "MG", ind) ? num(s, "MG", "stan") : 0;
  const auto starts = [&](std::initializer_list<const char*> ks) {
    for (const char* k : ks)
      if (tpd.starts_with(k)) return true;
    return false;
  };
  // For receipts and transfers only a negative quantity can run short: -5 against a stock of 3
  // would leave -2. Issues are tested only when the quantity is positive.
  bool short_stock = false;
  if (tpd == "FV")
    short_stock = stan < il;
  else if (starts({"PZ", "PW", "MM"}))
    short_stock = il < 0 && stan + il < 0;
  else if (starts({"RW", "KM", "WZ"}))
    short_stock = il > 0 && stan < il;
  if (short_stock) {
    add_error(cx,
              "indeks: " + int_text(ind) + " - brak w magazynie... (sztuk: " + qty_text(il) + ")");
    return false;
  }
  if (!var_flag(cx, "test_keb") || tpd != "FV") return true;
  double left = il;
  // For an all-blank category find_last_not_of gives npos, and npos + 1 wraps to 0, so kt is empty
  // and batches of every category count.
  const std::string kt = ktk.substr(0, ktk.find_last_not_of(' ') + 1);
  if (seek_index(s, "DSP", ind)) {
    // Walks the goods' adjacent DSP rows from the first one found. For 10 wanted, batches with 4
    // and 3 remaining leave 3 uncovered, which is the quantity reported.
    for (; left > 0 && !s.eof("DSP") && num(s, "DSP", "indeks") == ind; s.skip(1, "DSP")) {
      const double rest = num(s, "DSP", "weszlo") - num(s, "DSP", "zeszlo");
      std::string bk = txt(s, "DSP", "kontr_kat");
      bk = bk.substr(0, bk.find_last_not_of(' ') + 1);
      if (rest <= 0 || (!kt.empty() && bk != kt)) continue;
      left = r3(left - rest);
    }
  }
  if (left > 0) {
    add_error(cx, "indeks: " + int_text(ind) + " - brak kontraktu: [" + ktk +
                      "]  w historii dostaw  (sztuk: " + qty_text(left) + ")");
    return false;
  }
  return true;
}

}  // namespace

// A receipt's line taking goods in, or any line of a kind the check does
// not cover, passes whatever its goods and card hold, so neither is sought.
bool may_be_short(const std::string& tpd, double il) {
  // Has to cover each kind check_known tests, since check_ktrk drops lines refused here. FV passes
  // for any quantity because its price is checked too.
  if (tpd == "FV") return true;
  for (const char* k : {"PZ", "PW", "MM"})
    if (tpd.starts_with(k)) return il < 0;
  for (const char* k : {"RW", "KM", "WZ"})
    if (tpd.starts_with(k)) return il > 0;
  return false;
}

bool check_kt_one(Context& cx, double ind, double il, const std::string& ktk,
                  const std::string& tpd) {
  return check_known(cx, ind, il, ktk, tpd, goods_kind(*cx.session, ind));
}

bool check_ktrk(Context& cx, const std::string& src, const std::string& tpd) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  set_var(cx, "error_ktrk", Value(""));
  bool ok = true;
  store::WorkArea* wa = s.area(s.area_of(src));
  // A source that is not open passes, with error_ktrk left empty.
  if (!wa) return true;
  struct Line {
    double ind, il, cenar;
    std::string status, ktk;
  };
  std::vector<Line> lines;
  {
    // Only the lines the check looks at are kept: a receipt's keep none.
    const store::BoundFields f(s, src, {"indeks", "ilosc", "cenar", "status", "kontr_kat"});
    s.scan(*wa, [&] {
      const double il = f.num(1);
      if (may_be_short(tpd, il)) lines.push_back({f.num(0), il, f.num(2), f.txt(3), f.txt(4)});
      return true;
    });
  }
  const KindFields kinds(s);
  for (const Line& l : lines) {
    const GoodsKind g = goods_kind(s, l.ind, kinds);
    if (g.service) continue;
    if (g.kit && tpd == "FV") {
      // If the kit's own stock covers the line, its components are not looked at. Otherwise they
      // must cover the full quantity, not just the shortfall: 5 wanted with 4 in stock asks for 10
      // of a component used twice.
      if (seek_index(s, "MG", l.ind) && num(s, "MG", "stan") >= l.il) continue;
      for (const KitRow& c : kit_rows(s, l.ind))
        ok = check_kt_one(cx, c.ind, l.il * c.qty, l.ktk, tpd) && ok;
      continue;
    }
    // A missing price adds a message but leaves ok as it is, so error_ktrk can hold text when the
    // result is true.
    if (tpd == "FV" && l.cenar == 0 && l.status != "E")
      add_error(cx, "indeks: " + int_text(l.ind) +
                        " - niezdefiniowana cena sprzedaży... (sztuk: " + qty_text(l.il) + ")");
    // The check stands before && so that it runs even after a failure and every short line gets
    // its message.
    ok = check_known(cx, l.ind, l.il, l.ktk, tpd, g) && ok;
  }
  return ok;
}

}  // namespace qel::trade
