// The item analysis beside the automatic proposal: the turnover of one goods
// over the last 720 days with its averages per 30 days and the outflow of
// the last nine calendar months, its stock and open orders; and the chain of
// its substitutes in ZMN_TMP with their stock and purchase price here.
#pragma once
#include <array>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::orders {

struct ItemAnalysis {
  bool card = false;  // "więcej" offered
  Date od, dd;
  int days = 0;
  double buy_q = 0, buy_v = 0, sale_q = 0, sale_v = 0, out_q = 0, out_v = 0;
  double avg_buy = 0, avg_sale = 0, avg_out = 0;
  double smin = 0, smax = 0, stan = 0, stan_dp = 0, zam_odb = 0, zam_dst = 0;
  std::array<int, 9> month{};  // month numbers of the slots
  std::array<double, 9> month_out{};
  // "MM:" and the slot's outflow, or "---,-".
  std::string month_label(int slot) const;
};

ItemAnalysis analyse_item(Context& cx, double ind);

// Creates ZMN_TMP anew (empty, indexed on kod_prod).
bool create_substitutes(Context& cx);
// Fills ZMN_TMP with the substitutes of `kdp` (direct ones at level 0 but
// the shown index, then their chains), with stock and price of this warehouse.
void fill_substitutes(Context& cx, const std::string& kdp, double shown_index);

}  // namespace qel::orders
