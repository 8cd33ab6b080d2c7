// The currency price list's columns of the catalogue grid (test_dew).
//
// Locks: none of its own; the repair of empty currencies is one replace of
// the goods' CENY_DEW row, which the store locks while it writes.
#pragma once
#include <string>

#include "trade/trade_env.h"

namespace qel::trade {

// tp "TR" taryfa, "CT" cenat, "WLT" waluta, "CH" cenah, "WLH" waluta_h,
// "CR" cenar, "WLR" waluta_r, "ST" status; amounts with the picture
// "99999999.99". Three blanks without a row; empty waluta_r and waluta_h
// are first set to waluta in the row.
std::string test_dew(Context& cx, double ind, const std::string& tp);

}  // namespace qel::trade
