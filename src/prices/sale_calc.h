// The work of the sale-price calculation def_cen over the caller's cursor
// DEFC (one row per document line): the current row loaded, the new złoty
// or currency price recomputed into a net sale price and a margin, raised or
// lowered by fixed percentages, and saved to the stock card, the currency
// price list and, while the document is being entered (kr "T"), its lines.
//
// A document line keeps its sale price unless the calculation gives a net
// price above 0 (a currency without a rate gives 0).
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::prices {

// The cursor DEFC, empty, closed first when open; the callers fill it.
bool make_defc(Context& cx);

class SaleCalc {
 public:
  SaleCalc(Context& cx, std::string kr);
  // Opening: the list refreshed, the first row loaded.
  void open();
  void load();
  void recompute();
  void refresh_list();

  bool gross() const { return gross_; }
  void set_gross(bool on);
  void set_direction(bool up) { up_ = up; }
  bool up() const { return up_; }
  // "5 %" ... "50 %".
  void change_by(double percent);

  double new_pln = 0, new_dew = 0;
  std::string new_wal;
  void set_currency(const std::string& wal);

  double cur_pln() const { return cur_pln_; }
  double cur_dew() const { return cur_dew_; }
  const std::string& cur_wal() const { return cur_wal_; }
  double rate() const { return rate_; }
  double net() const { return net_; }
  double margin() const { return margin_; }
  double average_cost() const { return avg_cost_; }
  bool currency_applies() const { return dew_; }
  bool changed() const;
  double vat_factor() const;

  // "Zapisz nową cenę".
  void save();

 private:
  Context& cx_;
  std::string kr_;
  bool gross_ = false, up_ = true, dew_ = false;
  double cur_pln_ = 0, cur_dew_ = 0, rate_ = 0, net_ = 0, margin_ = 0, avg_cost_ = 0;
  std::string cur_wal_;
};

}  // namespace qel::prices
