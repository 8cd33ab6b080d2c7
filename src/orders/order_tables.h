// What the order windows share (the keys of a header and of its lines are
// trade/posting/order_identity.h's): the window's copy of an order's lines (RZMP_O, RZMP_D), the
// reservation of available stock on a stock card and the taking of a new order number and header.
//
// Locks: a reservation reads and writes the card's stan_dp under the card's
// record lock, so two stations never take the same stock twice and stan_dp
// never drops below 0 by a reservation; a new header is appended with its
// entry number under the header table's file lock (open_entry).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/date.h"
#include "platform/store/field.h"
#include "trade/posting/order_identity.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::Fields;

// The header's key under the name the proposal reads it by.
inline std::string header_key(double mg, double num_ewid, Date data, const std::string& godzina) {
  return trade::order_header_key(mg, num_ewid, data, godzina);
}

// The copy of an order's lines; `rabat` only in the customer orders' copy.
store::Structure lines_copy_structure(bool with_rabat);
// Creates the copy `alias` anew (empty) with its tags rz1 (line number) and
// rz2 (producer code); the copy's order is rz1.
bool create_lines_copy(Context& cx, const std::string& alias, bool with_rabat);

// Takes up to `want` from the available stock of the goods' card in the
// current warehouse through the reservation routine under the order lines'
// bound (trade/posting/reservation.h): the smallest of want, stan and
// stan_dp as they are under the card's lock, never below 0. The quantity
// taken (0 without a card).
double reserve(Context& cx, double ind, double want);
// Gives `qty` back to the card's stan_dp; false when the goods have no card
// or the card's lock did not come.
bool give_back(Context& cx, double ind, double qty);

// A row of the copy as the line panel takes it.
struct CopyRow {
  uint32_t recno = 0;
  double indeks = 0, ilosc = 0, rezerwacja = 0, cenar = 0;
  std::string komentarz;  // trimmed at the right
  std::string typ_zam, priorytet;
};
// The copy's current row; none when the copy is not open or stands past its end.
std::optional<CopyRow> current_copy_row(Context& cx, const std::string& copy);
// Row `recno` of the copy, which then stands on it; none when it is not there.
std::optional<CopyRow> copy_row_at(Context& cx, const std::string& copy, uint32_t recno);

// Deletes stored line `rec` of `lines`; `stamped`: who deleted it and when
// are written first. The caller flushes.
void drop_stored_line(Context& cx, const std::string& lines, uint32_t rec, bool stamped);

// get_fnum(0, kind), refused with a message past 999999 (the number would be
// cut to six digits and repeat); 0 when refused or not had.
double next_order_number(Context& cx, const std::string& kind);

// "_" + the warehouse in two digits.
std::string series_of(double mg);
// The time of day as hh:mm.
std::string hh_mm(DateTime t);
// A currency as the lines keep it: "PLN" when blank.
std::string currency_or_pln(const std::string& wl);

// Whether the user may use the warehouse: has_magazyn empty or holding its
// two digits; and its database exists.
bool warehouse_usable(Context& cx, int mg);

// Shows a message through the dialog service when there is one.
void tell(Context& cx, const std::string& text, const std::string& title, int seconds);
bool ask(Context& cx, const std::string& text, const std::string& title);

}  // namespace qel::orders
