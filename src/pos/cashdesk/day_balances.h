// The cash of each till at the start of each day (STAN_KAS, alias STK) and
// the day's operations (OPER_KAS, alias OPK), both in till-and-date order
// (tag 1, str(kasa,2)+dtoc(data)). ref_st_kas rolls every till's balance
// forward to the working date: each missing day gets the previous day's
// opening cash plus that day's cash in less its cash out, card parts and
// transfers left out. Rows are appended under STAN_KAS's file lock and
// looked for again under it, so two stations never write a day twice.
#pragma once
#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::pos {

// The key of a till's day in both tables.
std::string till_day_key(int till, Date day);

// Cash in less cash out of a till's day in OPK, without card parts and transfers.
double day_cash_flow(Context& cx, int till, Date day);

// ref_st_kas: tills 1 to 9 up to the working date (sdate). False when the
// tables are not open or a lock could not be had (what was done stays).
bool ref_st_kas(Context& cx);

}  // namespace qel::pos
