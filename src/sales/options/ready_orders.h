// The customers whose open order positions of the current warehouse are
// ready for sale (ask_zgot), without the window: the analysis that closes
// fully realised positions and stamps ready orders, the positions of one
// customer, the automatic reservations and the shipping list.
//
// Cursors: OZM (customers), RT (records closed), ZMS (orders with a covered
// position), OZP (the positions shown, and the rows of the shipping list).
// Positions, stock cards and order headers change under record locks.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}
namespace qel::store {
class Session;
}

namespace qel::sales {

// "zam." + the order number + " z dn." + the position's date, for the
// position current in ZMP_O (its header looked up in ZMA_O by tag 4).
std::string order_text(Context& cx);

// The analysis run at every activation.
void analyse_orders(Context& cx);
// The view cursor OZP of a customer's open positions.
void customer_positions(Context& cx, double kod);
// The customer's covered positions (il_rez of OZM), 0 when not listed.
int ready_count(Context& cx, double kod);

// "Automatyczne rezerwacje": after the question, each open position gets
// what it misses of the card's free stock, then the analysis runs again.
// False when the question was answered No.
bool auto_reservations(Context& cx);

// "Drukuj listę wysyłkową": `only` a customer (0 every listed one),
// `only_new` leaves out positions printed before. Printed through the
// printer dialog (or to `pdf`); positions are stamped only when the list
// went out. False when nothing was printed.
bool shipping_list(Context& cx, double only, bool only_new, const std::filesystem::path& pdf = {});

}  // namespace qel::sales
