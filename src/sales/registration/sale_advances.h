// The registration dialog zaliczki ("Rejestracja sprzedaży") without its
// widgets: its fields are variables of their names (pole_ktr the payer,
// pole_brutto, the advance rows pole_zf<n> .. ch<n>, pole_zaliczki,
// pole_do_zapl, pole_rabkw, pole_stop …), set while the dialog is open.
//
// Locks: each ticked advance is re-read and settled under its record lock,
// and one settled meanwhile at another station is left as it is.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::sales {

// The opening with the eleven arguments of the registration button.
void open_zaliczki(Context& cx, const std::vector<Value>& args);
// The advance rows of the payer (up to nine), every "NEW" one undecided.
void load_advances(Context& cx);
// The totals of the ticked rows and the amount to pay.
void advance_totals(Context& cx);
// A row's box decided: 1 to settle, 0 not.
bool tick_advance(Context& cx, int row, int value);
// "Rejestracja": the checks, the posting and the settling; true when the
// dialog closes (registered or refused), false when it stays open.
bool register_sale(Context& cx);
// "Rezygnacja" and Esc.
void cancel_zaliczki(Context& cx);
// The bank digit set by the dialog (typed: `typed` true).
void dialog_bank(Context& cx, int n, bool typed);
// Settling of the ticked advances, inside the invoice's posting (journaled
// with it, so a posting undone leaves them open).
void settle_advances(Context& cx);

// The names of the dialog's fields, kept aside while it is open.
const std::vector<std::string>& dialog_field_names();

// The dialog's life around `drive`: the window's values of the shared names
// kept aside, the opening, then `drive` (the window's event loop, a script
// or a test) and the window's values back.
void run_zaliczki(Context& cx, const std::vector<Value>& args, const std::function<void()>& drive);

}  // namespace qel::sales
