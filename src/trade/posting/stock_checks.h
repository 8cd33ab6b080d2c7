// Two helpers of the trade library that the suite's shared code names and
// nothing in this system calls: the stock check does nothing and the gross
// amount is always 0.
#pragma once

namespace qel::trade {

void check_stan();
double fun_brutto();

}  // namespace qel::trade
