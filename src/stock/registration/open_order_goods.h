// The goods a contractor has open order lines of (status blank) in an
// order table (ZMP_D, ZMP_O), found in one walk of the contractor's lines
// on tag 2. A posting realises orders only for these goods: realising a
// goods without an open line changes nothing, yet flushes every open table,
// which per line costs a posting far more than the line itself.
#pragma once
#include <set>
#include <string>

#include "platform/store/session.h"

namespace qel::stock {

class OpenOrderGoods {
 public:
  OpenOrderGoods(store::Session& s, const std::string& alias, double contractor);
  bool has(double ind) const { return goods_.count(ind) != 0; }
  bool empty() const { return goods_.empty(); }

 private:
  std::set<double> goods_;
};

}  // namespace qel::stock
