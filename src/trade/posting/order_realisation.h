// Realisation of open order lines (zdejm_zam): a quantity spread over the
// contractor's open lines of one goods, oldest first.
//
// Locks: the record locks of all the open lines found, each waited for
// (about 5 s) before the first line changes; past that the lock error is
// reported and ma returned with nothing changed (inside a posting, the
// posting failed). Inside a posting the lines' changes are journaled with
// it, so an undone posting leaves them open, and their locks are kept to
// its end, so no other station realises them before its commit or undo.
#pragma once
#include <string>

#include "trade/trade_env.h"

namespace qel::trade {

// tp "D" supplier order lines (ZMP_D), else customer order lines (ZMP_O).
// Returns the part of ma that found no open line.
double zdejm_zam(Context& cx, const std::string& tp, double ktr, double ind, double ma,
                 const std::string& ktk);

}  // namespace qel::trade
