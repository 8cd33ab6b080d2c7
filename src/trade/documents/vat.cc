/*
 * Running document totals live in variables found by name, prefix plus "r" or "v" plus a rate
 * suffix, so each call builds on what earlier calls left there.
 */
#include "trade/documents/vat.h"

#include <algorithm>
#include <string>

#include "platform/vars/var_store.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::trade {
namespace {

bool taxed(int rate) {
  return std::find(kTaxedRates.begin(), kTaxedRates.end(), rate) != kTaxedRates.end();
}

// The per-rate net variable's suffix of a rate without VAT, or "".
std::string untaxed_suffix(int rate) {
  switch (rate) {
    case 0:
      return "0";
    case -1:
      return "zw";
    case -2:
      return "np";
    default:
      return "";
  }
}

// Sums the per-rate variables afresh instead of adding to the old totals, so a repeated call
// counts nothing twice.
void refresh_totals(Context& cx, const std::string& p) {
  double net = 0, vat = 0;
  for (std::string_view r : kRateSuffixes) net += var_num(cx, p + "r" + std::string(r));
  for (int r : kTaxedRates) vat += var_num(cx, p + "v" + std::to_string(r));
  set_var(cx, p + "netto", Value(r2(net)));
  set_var(cx, p + "vat", Value(r2(vat)));
  set_var(cx, p + "brutto", Value(r2(net + vat)));
}

}  // namespace

double count_vat(Context& cx, double il, double cr, double vt, std::optional<std::string> tp) {
  const bool stock = tp ? *tp == "M" : is_open(*cx.session, "DOK");
  const std::string p = stock ? "mm_" : "ff_";
  const double net = r2(cr * il);
  const int rate = static_cast<int>(vt);
  double line_vat = 0;
  // A fractional rate fails this test: 7.5 truncates to 7, matches neither branch, adds nothing
  // and returns 0.
  if (rate == vt && taxed(rate)) {
    const std::string r = std::to_string(rate);
    const double total = r2(var_num(cx, p + "r" + r) + net);
    set_var(cx, p + "r" + r, Value(total));
    line_vat = r2(net * rate / 100);
    // Replaced, not added to: two lines of net 0.10 at 23 return 0.02 each, yet the rate's VAT
    // becomes 0.05, from 0.20.
    set_var(cx, p + "v" + r, Value(r2(total * rate / 100)));
  } else if (rate == vt && !untaxed_suffix(rate).empty()) {
    const std::string name = p + "r" + untaxed_suffix(rate);
    set_var(cx, name, Value(r2(var_num(cx, name) + net)));
  }
  refresh_totals(cx, p);
  return line_vat;
}

}  // namespace qel::trade
