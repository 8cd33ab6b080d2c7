// What the cash desk window shows, filled without a display into public
// variables of the window's field names: the list of page 1 (tbsz, tbsr,
// tblp) of what waits for payment, its payment panel, the day view of page 2
// (tbrpk, tbrr, tbrp and the day's totals) and the rewrite of a till's day
// balances from an opening balance.
#pragma once
#include <string>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::pos {

// ref_zlkas(system, scope): scope "BLK", "NEW", "FAK" or "ZAK" (anything
// else counts as "BLK"); rows only for the system "QEL".
void ref_zlkas(Context& cx, const std::string& k_sys, const std::string& k_rodz);
// show_kas_zlc: the payment panel from the current row of the scope's table.
void show_kas_zlc(Context& cx);
// ref_rapkas(till, day): the day view; a day without a balance row gets one of 0.
void ref_rapkas(Context& cx, int nr, Date dat);

// The opening balance of a till set on `day`: every balance row of the till
// replaced by one per day up to the working date. False (told) for a day
// that is empty, after the working date or 2000 days or more before it, or
// a till above 10.
bool set_opening_balance(Context& cx, int till, Date day, double amount);

// A cell of the lists as the windows show it: a number with 2 decimals, a
// date as YYYY.MM.DD, a time after its date as hh:mm:ss.
std::string cell_text(const Value& v);

}  // namespace qel::pos
