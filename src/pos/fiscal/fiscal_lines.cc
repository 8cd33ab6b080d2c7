/*
 * Moves receipt lines between the public array tb_fisk and FiscalLine vectors and does the
 * arithmetic on them. receipt() in printer_frames.cc reads the rows, asks wants_summing, and when
 * summing is due lets sum_per_rate replace the lines and writes them back, so that tb_fisk and
 * lp_fisk match what is printed. An advance is deducted after that, from gross amounts the caller
 * keeps in the same order as the lines.
 */
#include "pos/fiscal/fiscal_lines.h"

#include <map>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"

namespace qel::pos {
namespace {}  // namespace

std::vector<FiscalLine> read_fiscal_lines(const Context& cx) {
  std::vector<FiscalLine> out;
  const vars::Array* tb = cx.vars ? cx.vars->array("tb_fisk") : nullptr;
  const int n = static_cast<int>(vars::var_num(cx, "lp_fisk", 0));
  // The negative lp_fisk codes that fisk_fak uses for reports give an empty list here, as does a
  // missing array.
  if (!tb || n <= 0) return out;
  auto cell = [&](size_t row, size_t col) {
    const Value* v = tb->at(row, col);
    return v ? *v : Value();
  };
  // Array rows count from 1; the second bound stops the loop when lp_fisk is larger than the
  // array.
  for (size_t row = 1; row <= static_cast<size_t>(n) && row <= tb->rows(); ++row) {
    FiscalLine l;
    l.text = cell(row, 1).text();
    l.qty = cell(row, 2).number();
    l.price = cell(row, 3).number();
    l.rate = static_cast<int>(cell(row, 4).number());
    out.push_back(std::move(l));
  }
  return out;
}

void write_fiscal_lines(Context& cx, const std::vector<FiscalLine>& lines) {
  vars::Array* tb = cx.vars->array("tb_fisk");
  if (tb) {
    for (size_t i = 0; i < lines.size() && i < tb->rows(); ++i) {
      tb->set(i + 1, 1, Value(lines[i].text));
      tb->set(i + 1, 2, Value(lines[i].qty, 3));
      tb->set(i + 1, 3, Value(lines[i].price, 2));
      tb->set(i + 1, 4, Value(lines[i].rate));
    }
  }
  // Rows beyond the new count keep their old contents, so a reader has to stop at lp_fisk.
  cx.vars->set("lp_fisk", Value(static_cast<int>(lines.size())));
}

bool wants_summing(const Context& cx, const std::vector<FiscalLine>& lines, double advance) {
  if (vars::var_num(cx, "fisk_zbi", 0) == 1) return true;
  // Strictly more: with the default of 16, 16 lines stay separate and 17 are summed.
  if (static_cast<double>(lines.size()) > vars::var_num(cx, "fisk_il_zb", 16)) return true;
  if (advance > 0) return true;
  for (const FiscalLine& l : lines)
    if (l.price < 0) return true;
  return false;
}

std::string rate_key(int rate) {
  return text::str(rate, 2);
}

double sum_per_rate(std::vector<FiscalLine>& lines, std::string_view description) {
  struct Sum {
    double net = 0;
    std::string opis;
  };
  // The key order is the order of the printed lines: blank sorts before "-" and "-" before digits,
  // which gives " 0", " 8", "-1", "-2", "23".
  std::map<std::string, Sum> by_key;  // std::string compares byte by byte
  const std::string opis = text::left(description, 40);
  for (const FiscalLine& l : lines) {
    auto [it, fresh] = by_key.try_emplace(rate_key(l.rate));
    if (fresh) it->second.opis = opis;
    it->second.net = text::round_half(it->second.net + l.qty * l.price, 2);
  }
  std::vector<FiscalLine> out;
  double total = 0;
  for (const auto& [key, s] : by_key) {
    FiscalLine l;
    l.text = key == " 0" ? "0-" + text::left(s.opis, 38) : text::pad_right(s.opis, 40);
    l.qty = 1;
    l.price = s.net;
    l.rate = static_cast<int>(text::val(key));
    total = text::round_half(total + s.net, 2);
    out.push_back(std::move(l));
  }
  lines = std::move(out);
  return total;
}

int basic_rate(const Context& cx) {
  return static_cast<int>(vars::var_num(cx, "glob_vat_a", 23));
}

int deduct_advance(const std::vector<FiscalLine>& lines, std::vector<double>& gross, int basic_rate,
                   double advance) {
  if (advance <= 0) return -1;
  for (size_t i = 0; i < lines.size() && i < gross.size(); ++i) {
    // The comparison is strict, so the line taking the advance never drops to zero. With an
    // advance of 50 and basic-rate amounts of 40 and 123, index 1 is returned and its amount
    // becomes 73.
    if (lines[i].rate == basic_rate && gross[i] > advance) {
      gross[i] = text::round_half(gross[i] - advance, 2);
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string with_tail(std::string_view text40, std::string_view tail) {
  // The result is 40 characters long only if the tail has exactly eight, as kAdvanceMark does.
  return text::left(text::pad_right(text40, 40), 32) + std::string(tail);
}

}  // namespace qel::pos
