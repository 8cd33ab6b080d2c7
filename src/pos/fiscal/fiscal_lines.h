// The fiscal lines every fiscalised sale hands to a protocol: rows 1 to
// lp_fisk of the public tb_fisk (text, quantity, net unit price, VAT rate
// with -1 exempt and -2 not subject), the summing of the lines per VAT rate
// that both protocols share, and the deduction of an advance payment from
// the gross amount of the first line at the basic rate.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qel {
class Context;
}

namespace qel::pos {

struct FiscalLine {
  std::string text;
  double qty = 0;
  double price = 0;  // net, in złoty
  int rate = 0;
};

// Rows 1 to lp_fisk of tb_fisk (none when lp_fisk is not above 0).
std::vector<FiscalLine> read_fiscal_lines(const Context& cx);
// The rows back into tb_fisk and their count into lp_fisk.
void write_fiscal_lines(Context& cx, const std::vector<FiscalLine>& lines);

// Whether the receipt is printed as one line per VAT rate: fisk_zbi 1, more
// lines than fisk_il_zb, an advance, or a line with a negative price.
bool wants_summing(const Context& cx, const std::vector<FiscalLine>& lines, double advance);

// The rate as the two right-aligned characters the summing orders by.
std::string rate_key(int rate);

// Replaces the lines by one per rate, in byte order of rate_key, each of
// quantity 1 and the rate's net sum as its price (every addition rounded to
// 2 decimals); the zero rate's text is "0-" and the description, the others
// the description in 40 characters. Returns the net total.
double sum_per_rate(std::vector<FiscalLine>& lines, std::string_view description);

// The basic VAT rate glob_vat_a (23 when not declared).
int basic_rate(const Context& cx);

// The line that takes the advance: the first at the basic rate whose gross
// amount exceeds it; its gross amount is lowered by the advance. -1 when
// none qualifies (or there is no advance).
int deduct_advance(const std::vector<FiscalLine>& lines, std::vector<double>& gross, int basic_rate,
                   double advance);

// A line text in 40 characters whose characters 33 to 40 are `tail`.
std::string with_tail(std::string_view text40, std::string_view tail);

inline constexpr std::string_view kAdvanceMark = "-zalicz.";

}  // namespace qel::pos
