// The voucher and advance-invoice counters of the cash desk, kept in two
// settings files of the data folder: NUM_PAR.MEM (payments of invoices and
// purchases: num_kp, num_kw; advance invoices num_fz, corrections num_fzk)
// and NUM_DOK.MEM (advances, free operations and YEM payments: num_kp,
// num_kw). A counter is read, raised and written back while a lock file
// beside them is held, so two stations never take one number; a missing
// NUM_DOK.MEM starts from NUM_PAR.MEM's num_kp and num_kw.
#pragma once
#include <string_view>

namespace qel {
class Context;
}

namespace qel::pos {

enum class CounterFile { NumPar, NumDok };

// The counter's new value; 0 (reported) when the lock could not be had or
// the file not be written.
double raise_counter(Context& cx, CounterFile file, std::string_view name);

}  // namespace qel::pos
