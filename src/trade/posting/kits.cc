/*
 * Assembles kits as two register entries: an RW that issues the components and a PW that receives
 * the kit at their cost. prod_zest opens one posting around both and hands an Assembly from step
 * to step. issue_component gathers cost_total and retail_total there, and receive_kit and totals
 * read them, so the components must be done first. An entry is appended before its turnover rows,
 * which carry its number, and gets its values last.
 */
#include "trade/posting/kits.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "trade/posting/card_values.h"
#include "trade/posting/kit_rows.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/stock_card.h"

namespace qel::trade {

using F = CardField;
namespace {

struct Assembly {
  Context& cx;
  store::Session& s;
  double kit, il;
  Date dat;
  DateTime tm;
  std::string dok;
  int mg;
  double cost_total = 0, retail_total = 0;
};

// "P" and the two-digit warehouse: the series of the assembly documents.
std::string production_series(int mg) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "P%02d", mg % 100);
  return buf;
}

Fields contract_fields(Context& cx) {
  return {{"kontr_kat", Value(var_text(cx, "glob_knot"))},
          {"kontr_nr", Value(var_num(cx, "glob_knot_nr"), 0)},
          {"kontr_dt", Value(cx.vars->get("glob_knot_dt").date())}};
}

// Numbers and appends the register entry of kind `kind`, registered `back`
// seconds before the sale; its record number, 0 when it failed.
uint32_t entry(Assembly& a, const char* kind, const char* contractor, int back, double& ne) {
  const double n = get_fnum(a.cx, a.mg, kind);
  if (n < 0) return 0;
  // Only time_rej is moved back, which sorts the RW before the PW and both before the sale: for a
  // sale at 12:00:10 they get 12:00:08 and 12:00:09.
  const DateTime when = a.tm.plus_msecs(-1000LL * back);
  Fields f = {{"data", Value(a.dat)},
              {"data_rej", Value(a.tm.date())},
              {"godzina", Value(time_of_day(a.tm))},
              {"dokument_k", Value(a.dok)},
              {"kontrahent", Value(var_num(a.cx, contractor, 8000), 0)},
              {"rodzaj", Value(kind)},
              {"user", Value(var_text(a.cx, "has_user"))},
              {"time_rej", Value(when)},
              {"dokument", Value(number_text(n, a.dat, production_series(a.mg), ""))}};
  for (auto& c : contract_fields(a.cx)) f.push_back(c);
  // The number goes back through ne for the turnover rows; the record number lets totals return to
  // this entry later.
  ne = open_entry(a.cx, "REJ", f);
  return ne > 0 ? a.s.recno("REJ") : 0;
}

// `back` must be the one given to entry, so that the row and its entry share time_rej. The
// append's result is not passed on: a failed write marks the DocumentPosting as failed.
void turnover(Assembly& a, const Fields& line, const char* kind, double ne, int back,
              const char* contractor) {
  Fields f = line;
  f.insert(f.end(), {{"vat", Value(-2)},
                     {"rodzaj", Value(kind)},
                     {"data", Value(a.dat)},
                     {"num_ewid", Value(ne, 0)},
                     {"time_rej", Value(a.tm.plus_msecs(-1000LL * back))},
                     {"kontrahent", Value(var_num(a.cx, contractor, 8000), 0)},
                     {"status", Value("P")},
                     {"wg_zam", Value(a.dok)}});
  for (auto& c : contract_fields(a.cx)) f.push_back(c);
  post_append(a.cx, "OBR", f);
}

bool service(store::Session& s, double ind) {
  return seek_index(s, "CNZ", ind) && txt(s, "CNZ", "uzup").starts_with("U");
}

// The component's card, appended with its index alone when it has none.
bool component_card(Context& cx, store::Session& s, double ind) {
  if (seek_index(s, "MG", ind)) {
    s.refresh_record("MG");
    return true;
  }
  return post_append(cx, "MG", {{"indeks", Value(ind, 0)}});
}

// Stock is not compared with the need: a card with 1 goes to -3 when 4 are issued. A service's
// card is neither created nor changed, but its cost and turnover row still count.
void issue_component(Assembly& a, const KitRow& row, double ne) {
  const double n = a.il * row.qty;
  const bool svc = service(a.s, row.ind);
  const bool card = svc ? seek_index(a.s, "MG", row.ind) : component_card(a.cx, a.s, row.ind);
  CardValues k(a.s);
  double cost = std::max(k[F::cenaz], 0.0);
  // The average cost wins over cenaz when there is stock and the average is above zero: stan 4
  // worth 10 with cenaz 3 costs 2.5, an empty card costs 3.
  if (card && !svc && k[F::stan] > 0) {
    const double avg = std::max(k[F::stan_wz] / k[F::stan], 0.0);
    if (avg != 0) cost = avg;
  }
  if (card && !svc) {
    // Rounding makes the exact test for zero below work; 0.3 less 0.1 less 0.2 would otherwise
    // leave a tiny rest.
    k.set(F::stan, r3(k[F::stan] - n));
    k.set(F::stan_wz, r4(k[F::stan_wz] - cost * n));
    k.add_all({F::rom, F::ror}, n);
    k.add_all({F::rom_wz, F::ror_wz}, cost * n);
    if (k[F::stan] == 0) {
      // Value left on an emptied card is moved to the differences before it is cleared. Stock 2
      // worth 0 with cenaz 5, issued whole, leaves -10 to move.
      k.add_all({F::roznice_m, F::roznice_r}, k[F::stan_wz]);
      for (CardField f : {F::stan_wz, F::stan_ws, F::stan_wz_2}) k.set(f, 0);
    }
    post_replace(a.cx, "MG", k.fields());
  }
  const double cenas = card ? k["cenas"] : 0;
  turnover(a,
           {{"indeks", Value(row.ind, 0)},
            {"ilosc", Value(n)},
            {"cenas", Value(cenas)},
            {"cenaz", Value(cost)},
            {"cenar", Value(cost)},
            {"stan", Value(card ? k[F::stan] : 0)}},
           "RW", ne, 2, "std_rw_pr");
  a.cost_total += n * cost;
  a.retail_total += n * cenas;
}

void receive_kit(Assembly& a, double ne) {
  if (!seek_index(a.s, "MG", a.kit)) return;
  a.s.refresh_record("MG");
  CardValues k(a.s);
  // Components costing 30 for 2 kits give 15 each; prod_zest has ruled out il of 0. The cenaz
  // fallback reaches only the turnover row, as the card's value grows by cost_total.
  double unit = a.cost_total / a.il;
  if (unit == 0) unit = std::max(k[F::cenaz], 0.0);
  k.set(F::stan, r3(k[F::stan] + a.il));
  k.set(F::stan_wz, r4(k[F::stan_wz] + a.cost_total));
  k.add_all({F::prm, F::prr}, a.il);
  k.add_all({F::prm_wz, F::prr_wz}, a.cost_total);
  post_replace(a.cx, "MG", k.fields());
  turnover(a,
           {{"indeks", Value(a.kit, 0)},
            {"ilosc", Value(a.il)},
            {"cenas", Value(k["cenas"])},
            {"cenaz", Value(unit)},
            {"cenar", Value(unit)},
            {"stan", Value(k[F::stan])}},
           "PW", ne, 1, "std_pw_pr");
}

// Another station may hold the register's file lock while it numbers an
// entry: the entry's own record lock is waited for.
bool totals(Assembly& a, uint32_t rec, double retail) {
  if (!a.s.go(rec, "REJ")) return false;
  RecordLock lock(a.s, "REJ");
  return lock.held() && post_replace(a.cx, "REJ",
                                     {{"wart_r", Value(a.cost_total)},
                                      {"wart_z", Value(a.cost_total)},
                                      {"wart_s", Value(retail)}});
}

}  // namespace

void prod_zest(Context& cx, double ind, double il, Date dat, DateTime tm, const std::string& dok) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (il <= 0 || !is_open(s, "MG") || !seek_index(s, "MG", ind)) return;
  // Held from the first entry on: nobody posts these goods in between, and
  // a lock that cannot be had stops the assembly before anything is written.
  // Inside a sale's posting it is part of the sale, whole or not at all.
  const bool alone = active_posting(cx) == nullptr;
  DocumentPosting posting(
      cx, "ZESTAW " + int_text(ind) + " " + tm.date().dtos() + " " + std::to_string(tm.msecs()));
  if (!posting.held()) return;
  Assembly a{cx, s, ind, il, dat, tm, dok, static_cast<int>(var_num(cx, "mag_akt", 1))};
  double ne = 0;
  const uint32_t rw = entry(a, "RW", "std_rw_pr", 2, ne);
  bool ok = rw != 0;
  if (ok) {
    // A kit without rows still gets both entries, with a cost of 0.
    for (const KitRow& row : kit_rows(s, ind)) issue_component(a, row, ne);
    ok = totals(a, rw, a.retail_total);
  }
  // ne is overwritten with the PW's number here, so the RW rows must all be written by now.
  const uint32_t pw = ok ? entry(a, "PW", "std_pw_pr", 1, ne) : 0;
  if (pw != 0) {
    receive_kit(a, ne);
    // Reads cenas from the kit's card, on which receive_kit has left MG.
    ok = totals(a, pw, il * num(s, "MG", "cenas"));
  }
  if (!ok || pw == 0) posting.fail();
  s.flush();
  // commit stands first so that it runs in either case; inside a sale the message is left out, as
  // the assembly is only part of that posting.
  if (!posting.commit() && alone && cx.dialogs)
    cx.dialogs->tell(
        "Produkcja zestawu nie powiodła się, nic nie zostało zapisane - spróbuj "
        "ponownie...",
        "Nic z tego...", 4);
}

}  // namespace qel::trade
