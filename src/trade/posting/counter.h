// Counter-sale stock posting: a receipt line of PARAGONY posted as a line of
// a DS document (upd_par), kits as the kit line and their components down to
// the components of components; each goods through upd_one, which lowers
// book stock at an average cost of 3 decimals and leaves available stock.
// The caller's tm, ne and dat describe the DS entry; sum_z, sum_r and sum_s
// gather its values.
//
// Locks: upd_par holds a PostingLock (posting_journal.h) from the
// stock check to the last component, so no station changes the cards
// between the check and the posting; upd_one takes one when called alone.
// The lock is waited for as posting_journal.h states; past that the lock error is reported
// and both give false with nothing changed.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "trade/trade_env.h"

namespace qel::trade {

// count_vat's sums of the stock set (mm_r<rate>, mm_v<rate>, mm_netto,
// mm_vat, mm_brutto) gathered in memory line by line and set once at the
// end: the same roundings in the same order, without finding some thirty
// variables by name a line.
class StockVatTally {
 public:
  // The sums as the variables hold them now.
  explicit StockVatTally(Context& cx);
  // count_vat(cx, il, cr, vt, "M") without the variables; gives the line's VAT.
  double add(double il, double cr, double vt);
  // The variables as that many count_vat calls would have left them.
  void write() const;
  // mm_r<rate>, mm_v<rate>, sum_z, sum_r and sum_s set to 0, as a DS entry
  // starts them.
  static void zero(Context& cx);
  // mm_r<kRateSuffixes[rate]> and mm_v<kTaxedRates[rate]> as they are now.
  static double net(Context& cx, size_t rate);
  static double vat(Context& cx, size_t rate);

 private:
  Context& cx_;
  std::array<double, 16> net_{};  // by kRateSuffixes
  std::array<double, 13> vat_{};  // by kTaxedRates
  std::array<bool, 16> net_set_{};
  std::array<bool, 13> vat_set_{};
  bool counted_ = false;
};

// True when the line is posted or there is nothing to post; false, with
// nothing changed, when a card is missing or the stock is short, and false
// when a write failed part way (the caller's DocumentPosting undoes it).
bool upd_par(Context& cx, double ind, double szt, double cs, double vt);
// The same for a caller that has just read whether the goods are a kit
// (CNZ's zestaw, under the posting locks): not sought again.
bool upd_par(Context& cx, double ind, double szt, double cs, double vt, bool kit);
// The same for a caller that has also found the goods' card under the
// posting locks: `card` its record number (0: not found), reached without a
// seek when it still is that goods' card.
bool upd_par(Context& cx, double ind, double szt, double cs, double vt, bool kit, uint32_t card);

// Posts szt of ind on the MG card the caller has made current and appends
// its turnover line with status sts ("" goods, "Z" kit, "E" component, "S"
// component kit). False when the posting lock could not be had or a write
// failed (inside a DocumentPosting, which is then marked failed).
bool upd_one(Context& cx, double ind, double szt, double cs, double vt, const std::string& sts);

}  // namespace qel::trade
