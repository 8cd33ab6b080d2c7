// The open customer-order lines of a service order's buyer in the current
// warehouse (the list ZM_TMP) and their move onto the service order: the
// order line is realised and a reservation line REZ carries its quantity and
// reservation, so the available stock does not change. An order line closed
// by the move ("R") gives the rest of its reservation back to stan_dp, which
// would otherwise stay taken by a line nobody realises any more.
#pragma once
#include <cstdint>
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr const char* kZamList = "ZM_TMP";
inline constexpr int kZamListArea = 31211;

struct TransferTarget {
  double kontrahent = 0;  // the service order's buyer
  double zlecenie = 0;
  double pozycja = 0;
};

// What the move of one list row did.
struct MovedLine {
  double ilosc = 0;       // onto the reservation line
  double rezerwacja = 0;  // passed from the order line
  double released = 0;    // the order line's rest given back to stan_dp
};

// ZM_TMP built afresh: the customer's open lines by goods index, then date.
// Returns the number of rows.
int build_zam_list(Context& cx, const TransferTarget& t);

// "Zamówienia ulokowane przez klienta [code]  -  names".
std::string zam_caption(Context& cx, double kontrahent);

// Marks: the current row switched, every row set or cleared.
void toggle_zam_row(Context& cx);
void mark_zam_rows(Context& cx, bool on);
bool any_zam_marked(Context& cx);

// The list's current row moved onto the service order (MovedLine of it).
MovedLine move_zam_row(Context& cx, const TransferTarget& t);

enum class MoveOutcome { Moved, Declined };
// "Przenieś zaznaczone pozycje do zlecenia": asked first; every marked row
// moved in list order, the changes written to disk and the list closed.
MoveOutcome move_marked(Context& cx, const TransferTarget& t);

}  // namespace qel::service
