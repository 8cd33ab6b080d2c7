// The document's lines in the station's line file FAK: a line added from
// the entry area with its stock reserved at once, shown for correction,
// corrected, deleted (its stock given back), commented, loaded from the goods
// buffer, and the refresh that numbers, reprices, applies the minimum price
// and totals the document.
//
// Locks: the line file is the station's own (opened exclusively); every
// change of a stock card's available stock is one update under that card's
// record lock (zdejm_stan_dp).
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// The minimum-price rule on one line; `info` gets the note. Returns the price.
struct MinimumRule {
  double cost = 0, list = 0, discount = 0;  // cenaz, cenas, total discount
  double own = 0;                           // the goods' own mark-up (0 none)
  double min_s = 5, min_d = 2;
  bool right_d = false;
  bool off_for_all = false;  // std_param position 25
};
double minimum_price(const MinimumRule& m, std::string& info);

void refresh_lines(Context& cx);
bool bt_dopisz(Context& cx);
void pole_det(Context& cx);
bool bt_popraw(Context& cx);
void bt_usun(Context& cx);
void bt_nowa(Context& cx);
// add_kom's "Zapisz": the three parts of the current line's comment.
void save_comment(Context& cx, const std::string& l1, const std::string& l2, const std::string& l3);
void bt_buf_dok(Context& cx);
// Right click on bt_buf_dok: every card's stock of the warehouse as lines.
void sell_whole_warehouse(Context& cx);
// Right click on bt_c: margin control off (after the question) or back on.
void switch_margin_control(Context& cx);

}  // namespace qel::sales
