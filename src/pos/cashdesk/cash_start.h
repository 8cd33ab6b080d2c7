// Starting the cash desk: main_kasa logs the cashier in (rights A or K and
// a till from 1 to 9), declares what the cash window shares with the
// procedures and opens it; without a display the window's opening work is
// done (tables, the day balances once a day, the first list and day view).
// The same tests run again for every user change inside the cash window.
#pragma once

namespace qel {
class Context;
}

namespace qel::pos {

// The logged-in user may work the cash desk (told when not).
bool cashier_allowed(Context& cx);

void main_kasa(Context& cx);

// The window's opening: false (told) when the cash tables do not open.
bool open_cash_window(Context& cx);

}  // namespace qel::pos
