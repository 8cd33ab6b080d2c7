// Acceptance of a proposal: the rows of ZM_TMP with a quantity become lines
// of the chosen supplier order (ZMP_D and the window's copy RZMP_D), the
// order's value is recomputed, and the reservation lines and customer-order
// lines the computation drew on (LST_REK) are marked as ordered.
//
// Marks only for goods that got a line, each under the record's lock with
// its current value; none at all when the warehouse or the car-service
// tables are not those of the computation.
#pragma once
#include <cstdint>

namespace qel {
class Context;
}

namespace qel::orders {

// False when refused (said) with nothing written.
bool accept_proposal(Context& cx, double ktr, uint32_t header_recno);

}  // namespace qel::orders
