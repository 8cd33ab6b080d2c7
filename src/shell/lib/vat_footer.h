// The VAT summary that ends every printed sales and stock document: one row
// per VAT rate with its net and VAT sums, in the fixed order of sixteen rate
// slots ("24" … "0", "zw" exempt, "np" not subject), at least five rows
// (the basic rates, "0", "zw" and "np" fill up a document that uses fewer
// rates), and the totals. The printing code fills vat_tr, vat_tr_lp and
// vat_tr_typ, calls fill_stopka, and the layout prints vat_stopka and the
// totals vat_sum_netto, vat_sum_vat, vat_sum_brutto.
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::shell::lib {

inline constexpr size_t kFooterRows = 10;

// One row of vat_tr: rate in percent (-1 exempt, -2 not subject), net, and
// the VAT given in mode "S".
struct VatLine {
  double rate = 0;
  double net = 0;
  double vat = 0;
};

struct FooterRow {
  std::string label;
  double net = 0;
  double vat = 0;
};

struct Footer {
  std::vector<FooterRow> rows;  // the used slots in slot order
  double net = 0, vat = 0, gross = 0;
};

// The label of a rate: "zw", "np", or the whole number without blanks.
std::string rate_label(double rate);

// The footer of the lines. Mode "N" computes each rate's VAT once from its
// net sum (rounded half away from zero); any other mode sums the given VAT.
// A rate that none of the sixteen slots holds counts nowhere.
Footer vat_footer(const std::vector<VatLine>& lines, char mode, double basic_a, double basic_b);

// fill_stopka(): reads vat_tr, vat_tr_lp, vat_tr_typ, glob_vat_a, glob_vat_b;
// writes vat_stopka and the three totals. vat_stopka keeps its 10 rows; a
// document with more rates than that gets as many rows as it has rates,
// so that no rate is left out of the printout while the totals hold them all.
void fill_stopka(Context& cx);

}  // namespace qel::shell::lib
