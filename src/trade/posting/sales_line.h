// Sales lines and available stock: posting one sales line at registration
// (sprzed_one_el), reserving available stock while lines are entered
// (zdejm_stan_dp), the kits a stock allows (ask_stan_zest) and the check of a
// whole document before registration (check_ktrk, check_kt_one).
//
// Locks: sprzed_one_el holds the PostingLock (posting_journal.h)
// across the batches, the stock card and the turnover line of its line;
// zdejm_stan_dp reserves through the one reservation routine
// (reservation.h, the sales line's bound) under the card's record lock, or
// for a produced kit holds the PostingLock across its components' cards.
// Each is waited for (about 5 s); past that the lock error is reported and
// 0 returned with nothing changed.
#pragma once
#include <string>

#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::trade {

// A sales line posts the values of a stock-card line: kind ("FV", "FR"),
// goods, quantity, the four prices and the currency; `kr` carries the line's
// status, which the card takes as its posting mode ("U" for a service).
using SalesLine = MgLine;

// Posts the current line of FAK; reads ff_data, ne, tm, sb, lp, ktr, un, ex.
// Returns the line's purchase cost per unit. When the posting lock does not
// come it returns 0 and sets was_err, posting nothing. Inside a
// DocumentPosting (posting_journal.h) its writes are journaled, and a step
// that fails (the card, the turnover line) sets was_err and marks the
// posting failed, so the whole document is undone, never left a line apart.
double sprzed_one_el(Context& cx, const SalesLine& l);

// il > 0 reserves, il <= 0 releases available stock. Returns the purchase
// cost per unit (of one production kit from its components).
double zdejm_stan_dp(Context& cx, double ind, double il);

// Sets sstk and sstp (kits from book and from available stock); returns the smaller.
double ask_stan_zest(Context& cx, double ind);

// Checks every line of src ("FAK" or "DOK") for kind tpd; fills error_ktrk.
bool check_ktrk(Context& cx, const std::string& src, const std::string& tpd = "FV");
// Whether check_ktrk looks at a line of `tpd` moving `il` at all (one that
// cannot be short of stock passes without its goods sought).
bool may_be_short(const std::string& tpd, double il);
bool check_kt_one(Context& cx, double ind, double il, const std::string& ktk,
                  const std::string& tpd);

}  // namespace qel::trade
