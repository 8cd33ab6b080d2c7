/*
 * Posts receipt lines to the MG stock cards and keeps a receipt's VAT sums. upd_par takes the lock
 * and makes its checks before the first write, then has upd_one post plain goods once, or a kit as
 * its own card followed by its components. upd_one changes whichever MG record is current, appends
 * an OBR row and adds to sum_z, sum_r and sum_s. StockVatTally leaves stock alone: it loads the
 * per-rate variables, adds lines in memory and stores them in write.
 */
#include "trade/posting/counter.h"

#include <cmath>
#include <vector>

#include "data/open/slots.h"
#include "platform/vars/bound_vars.h"
#include "platform/vars/var_store.h"
#include "trade/documents/header_sets.h"
#include "trade/posting/card_values.h"
#include "trade/posting/kit_rows.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/stock_card.h"

namespace qel::trade {

using F = CardField;
namespace {

constexpr double kOneOffBuyer = 9999;

// Unit cost from stock and its value, made positive by fabs; with no stock there is nothing to
// divide by and the fallback price is used. Stock 3 worth 10 gives 3.333.
double avg3(double stan, double value, double fallback) {
  return stan != 0 ? r3(std::fabs(value / stan)) : fallback;
}

// The DS entry's variables upd_one reads and sums into at every line,
// found by place once while no variable comes or goes.
enum EntryVar : size_t { kSumZ, kSumR, kSumS, kTm, kNe, kDat };

// The names must stand in the order of EntryVar, whose members are positions in this list.
vars::BoundVars& entry_vars() {
  static thread_local vars::BoundVars v({"sum_z", "sum_r", "sum_s", "tm", "ne", "dat"});
  return v;
}

void add_to(Context& cx, EntryVar k, double x) {
  vars::BoundVars& v = entry_vars();
  v.set(cx, k, Value(v.num(cx, k) + x));
}

Value entry_var(Context& cx, EntryVar k) {
  const Value* v = entry_vars().get(cx, k);
  return v ? *v : cx.vars->get(entry_vars().name(k));
}

bool is_kit(store::Session& s, double ind) {
  return seek_index(s, "CNZ", ind) && txt(s, "CNZ", "zestaw").starts_with("Z");
}

// The stock of a card under the lock, or nullopt when there is none.
std::optional<double> stock_of(store::Session& s, double ind) {
  if (!seek_index(s, "MG", ind)) return std::nullopt;
  s.refresh_record("MG");
  return num(s, "MG", "stan");
}

// The same for the card the caller found at `card` under the posting
// locks (a record number stays where it is under them): reached by its
// number, sought only when it is not that goods' card (or 0).
std::optional<double> stock_at(store::Session& s, double ind, uint32_t card) {
  // The order of the tests matters: indeks is read only once go has reached a record, and
  // comparing it catches a number that now belongs to other goods.
  if (card == 0 || !s.go(card, "MG") || s.eof("MG") || num(s, "MG", "indeks") != ind)
    return stock_of(s, ind);
  s.refresh_record("MG");
  return num(s, "MG", "stan");
}

bool enough(store::Session& s, double ind, double q) {
  const std::optional<double> stan = stock_of(s, ind);
  return stan && q <= *stan;
}

// With ZS closed kit_rows gives an empty list, and a kit would be posted with no components taken
// from stock.
bool zs_open(Context& cx) {
  if (is_open(*cx.session, "ZS")) return true;
  const data::Slot zs{80, "ZS", "ZESTAWY", "", 1, data::OpenWhen::AliasNotOpen};
  return data::open_slot(cx, "QEL", "", zs) == data::SlotResult::Opened;
}

struct Part {
  double ind, qty;
  bool kit;
  std::vector<KitRow> rows;  // a component kit's own components
};

// The kit's components with the quantities of this line; nullopt when one
// cannot be posted.
std::optional<std::vector<Part>> checked_parts(store::Session& s, double kit, double szt) {
  std::vector<Part> parts;
  for (const KitRow& r : kit_rows(s, kit)) {
    // qty is for the whole line, rows stay per one component kit: 2 kits with 3 of a component kit
    // give qty 6, and 4 of some goods in that one make 24.
    Part p{r.ind, szt * r.qty, is_kit(s, r.ind), {}};
    if (!stock_of(s, p.ind)) return std::nullopt;
    // A component kit needs only a card here; its own components carry the quantity check and are
    // not opened up further.
    if (!p.kit && !enough(s, p.ind, p.qty)) return std::nullopt;
    if (p.kit) p.rows = kit_rows(s, p.ind);
    for (const KitRow& sub : p.rows)
      if (!enough(s, sub.ind, p.qty * sub.qty)) return std::nullopt;
    parts.push_back(std::move(p));
  }
  return parts;
}

// False when a step of the posting failed (the caller's document is undone).
bool post(Context& cx, double ind, double szt, double cs, double vt, const char* sts) {
  // The seek makes the card current for upd_one. A missing card would count as posted, but upd_par
  // has already found the cards under its lock.
  return !seek_index(*cx.session, "MG", ind) || upd_one(cx, ind, szt, cs, vt, sts);
}

}  // namespace

namespace {

// The stock set's per-rate sums and totals, in the order of kRateSuffixes
// (mm_r...), kTaxedRates (mm_v...), then the totals: some thirty variables
// a receipt reads and sets, found by place once.
constexpr size_t kNetAt = 0;
constexpr size_t kVatAt = kRateSuffixes.size();
constexpr size_t kTotalsAt = kVatAt + kTaxedRates.size();
enum Total : size_t { kNetto, kVat, kBrutto };

vars::BoundVars& sum_vars() {
  static thread_local vars::BoundVars v([] {
    std::vector<std::string> names;
    for (std::string_view r : kRateSuffixes) names.push_back("mm_r" + std::string(r));
    for (int r : kTaxedRates) names.push_back("mm_v" + std::to_string(r));
    for (const char* n : {"mm_netto", "mm_vat", "mm_brutto"}) names.emplace_back(n);
    return names;
  }());
  return v;
}

}  // namespace

// Starting from the stored sums lets a tally go on from earlier lines. The totals are not loaded,
// as write works them out from the rates.
StockVatTally::StockVatTally(Context& cx) : cx_(cx) {
  vars::BoundVars& v = sum_vars();
  for (size_t i = 0; i < kRateSuffixes.size(); ++i) net_[i] = v.num(cx, kNetAt + i);
  for (size_t i = 0; i < kTaxedRates.size(); ++i) vat_[i] = v.num(cx, kVatAt + i);
}

void StockVatTally::zero(Context& cx) {
  vars::BoundVars& v = sum_vars();
  for (size_t i = 0; i < kRateSuffixes.size(); ++i) v.set(cx, kNetAt + i, Value(0.0));
  for (size_t i = 0; i < kTaxedRates.size(); ++i) v.set(cx, kVatAt + i, Value(0.0));
  for (EntryVar k : {kSumZ, kSumR, kSumS}) entry_vars().set(cx, k, Value(0.0));
}

double StockVatTally::net(Context& cx, size_t rate) {
  return sum_vars().num(cx, kNetAt + rate);
}

double StockVatTally::vat(Context& cx, size_t rate) {
  return sum_vars().num(cx, kVatAt + rate);
}

// The rate's VAT is worked out afresh from its running net, while the result is the VAT of this
// line alone, so they can differ by rounding: at 23 percent two lines of 0.10 give 0.02 each, but
// the rate holds 0.05 for 0.20.
double StockVatTally::add(double il, double cr, double vt) {
  counted_ = true;
  const double net = r2(cr * il);
  const int rate = static_cast<int>(vt);
  // A rate of 7.5 is cut to 7, no longer equals vt and enters no sum; counted_ is already set, so
  // write still sets the totals.
  if (rate != vt) return 0;
  const std::string_view untaxed = rate == 0 ? "0" : rate == -1 ? "zw" : rate == -2 ? "np" : "";
  for (size_t t = 0; t < kTaxedRates.size(); ++t) {
    if (kTaxedRates[t] != rate) continue;
    // The taxed rates lead kRateSuffixes in the same order.
    net_[t] = r2(net_[t] + net);
    net_set_[t] = true;
    vat_[t] = r2(net_[t] * rate / 100);
    vat_set_[t] = true;
    return r2(net * rate / 100);
  }
  for (size_t i = kTaxedRates.size(); i < kRateSuffixes.size(); ++i)
    if (!untaxed.empty() && kRateSuffixes[i] == untaxed) {
      net_[i] = r2(net_[i] + net);
      net_set_[i] = true;
    }
  return 0;
}

// Only rates that got a line are stored, but the totals take in all rates, including sums loaded
// by the constructor.
void StockVatTally::write() const {
  if (!counted_) return;
  vars::BoundVars& v = sum_vars();
  double net = 0, vat = 0;
  for (size_t i = 0; i < kRateSuffixes.size(); ++i) {
    if (net_set_[i]) v.set(cx_, kNetAt + i, Value(net_[i]));
    net += net_[i];
  }
  for (size_t i = 0; i < kTaxedRates.size(); ++i) {
    if (vat_set_[i]) v.set(cx_, kVatAt + i, Value(vat_[i]));
    vat += vat_[i];
  }
  v.set(cx_, kTotalsAt + kNetto, Value(r2(net)));
  v.set(cx_, kTotalsAt + kVat, Value(r2(vat)));
  v.set(cx_, kTotalsAt + kBrutto, Value(r2(net + vat)));
}

bool upd_one(Context& cx, double ind, double szt, double cs, double vt, const std::string& sts) {
  AreaGuard guard(cx);
  PostingLock lock(cx);
  if (!lock.held()) return false;
  store::Session& s = *cx.session;
  s.refresh_record("MG");
  CardValues k(s);
  double c = 0, c2 = 0;
  // On a kit's own line (Z) the stock stays and c and c2 are 0, since the cost comes from the
  // components; the sales figures still grow.
  if (sts != "Z") {
    // Both averages must be taken before stan is lowered. With stan 4 and stan_wz 10, selling 2
    // gives c 2.5 and takes 5 off stan_wz.
    c = avg3(k[F::stan], k[F::stan_wz], k[F::cenaz]);
    c2 = avg3(k[F::stan], k[F::stan_wz_2], k[F::cenaz_bis]);
    k.add(F::stan, -szt);
    k.add(F::stan_wz, -c * szt);
    k.add(F::stan_ws, -cs * szt);
  }
  k.add_all({F::spm, F::spr}, szt);
  k.add_all({F::spm_wz, F::spr_wz}, c * szt);
  k.add_all({F::spm_ws, F::spr_ws}, cs * szt);
  k.add(F::stan_wz_2, -c2 * szt);
  k.add_all({F::spm_wz_2, F::spr_wz_2}, c2 * szt);
  close_card(k, 3, false);
  static thread_local std::vector<std::pair<int, Value>> numbered;
  if (!(k.numbered(numbered) ? post_replace_at(cx, "MG", numbered)
                             : post_replace(cx, "MG", k.fields(), k.numbers())))
    return false;
  // The card is already written, so its stan here is the stock after this line; if the append
  // fails, the caller's DocumentPosting must undo the card.
  if (!post_append(cx, "OBR",
                   {{"indeks", Value(ind, 0)},
                    {"ilosc", Value(szt)},
                    {"cenaz", Value(c)},
                    {"cenar", Value(cs)},
                    {"cenas", Value(cs)},
                    {"vat", Value(vt, 0)},
                    {"rodzaj", Value("DS")},
                    {"time_rej", entry_var(cx, kTm)},
                    {"num_ewid", Value(entry_vars().num(cx, kNe), 0)},
                    {"data", entry_var(cx, kDat)},
                    {"kontrahent", Value(kOneOffBuyer, 0)},
                    {"stan", Value(k["stan"])},
                    {"status", Value(sts)}}))
    return false;
  // Reached only when both writes succeeded. Components come with cs 0, so they add cost to sum_z,
  // while sum_r and sum_s get the kit's price once, from its Z line.
  add_to(cx, kSumZ, szt * c);
  add_to(cx, kSumR, szt * cs);
  add_to(cx, kSumS, szt * cs);
  return true;
}

bool upd_par(Context& cx, double ind, double szt, double cs, double vt) {
  if (ind == 0 || szt == 0) return true;
  return upd_par(cx, ind, szt, cs, vt, is_kit(*cx.session, ind));
}

bool upd_par(Context& cx, double ind, double szt, double cs, double vt, bool kit) {
  return upd_par(cx, ind, szt, cs, vt, kit, 0);
}

bool upd_par(Context& cx, double ind, double szt, double cs, double vt, bool kit, uint32_t card) {
  if (ind == 0 || szt == 0) return true;
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  PostingLock lock(cx);
  if (!lock.held()) return false;
  const std::optional<double> stan = kit ? stock_of(s, ind) : stock_at(s, ind, card);
  if (!stan) return false;
  if (!kit) {
    if (szt > *stan) return false;
    // MG still stands on the card that stock_at found, as upd_one needs.
    return upd_one(cx, ind, szt, cs, vt, "");
  }
  if (!zs_open(cx)) return false;
  const std::optional<std::vector<Part>> parts = checked_parts(s, ind, szt);
  if (!parts) return false;
  // The checks moved MG over the components, so post seeks anew. After a failed step the && chain
  // skips the rest and the caller undoes what was written.
  bool ok = post(cx, ind, szt, cs, vt, "Z");
  for (const Part& p : *parts) {
    ok = ok && post(cx, p.ind, p.qty, 0, vt, p.kit ? "S" : "E");
    for (const KitRow& sub : p.rows) ok = ok && post(cx, sub.ind, p.qty * sub.qty, 0, vt, "E");
  }
  return ok;
}

}  // namespace qel::trade
