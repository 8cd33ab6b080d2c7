// The sales window's fields as program-wide variables named after its
// controls (pole_ktr, pole_ilosc, ch_unia …), so that its routines run the
// same with the window shown or from a shell without one; the window only
// mirrors them. Also the user's rights as the sales Parts test them.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::sales {

// Declares every field variable not declared yet, with its empty value.
void declare_fields(Context& cx);
// The entry area's fields back to empty (index, names, prices, stock …).
void clear_entry(Context& cx);

double fnum(Context& cx, std::string_view name);
std::string ftxt(Context& cx, std::string_view name);  // trimmed on the right
Date fdate(Context& cx, std::string_view name);
bool fbox(Context& cx, std::string_view name);  // a check box: 1 or .T.
void fset(Context& cx, std::string_view name, Value v);

// Where the focus goes when the routine that runs now ends: a control's
// name, taken by the window once it shows the fields (the last asked wins).
void focus_to(Context& cx, std::string_view control);
std::string take_focus(Context& cx);

// A rights letter of has_status; "BLOKADA" grants nothing and the letters
// of the token PEX count for nothing.
bool has_right(Context& cx, char letter);
bool has_pex(Context& cx);

// Position n (from 1) of std_param is "1".
bool std_flag(Context& cx, int n);

// The logged-in user's language is German (glob_lang "DE"): the windows
// show their German captions.
bool german(Context& cx);

// The day of the context's clock.
Date today(Context& cx);

}  // namespace qel::sales
