// The sales-document header ff_*: program-wide variables holding the header
// and totals of the sales document in entry, which the trade engine reads
// and fills. `faktury` declares them before the sales window opens; the
// window resets them all (init_spr).
#pragma once

namespace qel {
class Context;
}

namespace qel::shell::session {

// Declares every ff_* variable of the set that does not exist yet (.F., as
// a bare declaration gives), then empties ff_oo and ff_zal_op and zeroes the
// advance-payment amounts and the totals.
void declare_sales_header(Context& cx);

}  // namespace qel::shell::session
