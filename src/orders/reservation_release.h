// The bulk release of customer-order reservations of the current warehouse
// (zam_o_opc "Usuwanie rezerwacji"), with no display: the reserved lines of
// ZMP_O chosen by due date, order date and customer give their reservation
// back to the stock card's available stock.
//
// Locks: each line is released under the warehouse's PostingLock, read again
// first, so that the card and the line change together and a reservation
// another station moved meanwhile is given back as it is now; the scan itself
// holds nothing, so other stations reserve and release while it runs.
#pragma once
#include <functional>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::orders {

struct ReleaseForm {
  bool by_due = true;  // "których termin rezerwacji upłynął w dniu:"
  Date due;
  bool by_date = false;  // "dla zamówień zarejestrowanych przed:"
  Date entered;
  bool by_customer = false;  // "tylko zamówienia kontrahenta nr:"
  double kontrahent = 0;
};

// The window's defaults: due today, entered 60 days ago, customer 0.
ReleaseForm release_defaults(Context& cx);

// "Magazyn nr:  1", with "   (n)" while lines are released.
std::string release_label(Context& cx, int released = -1);

// Releases every line the form chooses; `progress` hears the count after
// each line released. The number of lines released.
int release_reservations(Context& cx, const ReleaseForm& form,
                         const std::function<void(int)>& progress = {});

}  // namespace qel::orders
