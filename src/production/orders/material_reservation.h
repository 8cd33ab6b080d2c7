// A material line of a production operation in the production system's REZ:
// saved with its reservation taken off the available stock of the current
// warehouse (zapisz_rez), and deleted with the reservation given back.
//
// Locks: the stock card is re-read under its record lock and stan_dp lowered
// once (trade/posting/reservation.h), so two stations never reserve the same
// units; a new line is looked for again and appended under REZ's file lock,
// so two stations adding one material make one line; the line is written
// under its own record lock and flushed at once.
#pragma once
#include <cstdint>
#include <string>

namespace qel {
class Context;
}

namespace qel::production {

struct ReservationForm {
  double pozycja = 0, zlecenie = 0, magazyn = 0;
  double indeks = 0;
  double ilosc = 0;       // entered quantity
  double rezerwacja = 0;  // entered reservation
  double cena = 0;        // entered purchase price
  std::string stat_zam = "S";
};

struct Reserved {
  bool written = false;
  double rezerwacja = 0;  // what the stock allowed
};

// The reservation the card's available stock allows for a proposed one:
// MAX(MIN(stan_dp, r), 0).
double material_take(double proposed, double stan_dp);

// zapisz_rez: nothing for index 0; else the line found or appended, its
// quantity and reservation added to.
Reserved zapisz_rez(Context& cx, const ReservationForm& f);

enum class LineDeletion { NoLine, OtherWarehouse, Issued, Declined, Deleted };

// "Usuń" on the line of record `rekord`, the current warehouse `magazyn`:
// refused with a message for another warehouse or a line with issues; asks
// first; on Yes the reservation goes back to stan_dp and the line's
// quantity and reservation become 0.
LineDeletion delete_line(Context& cx, uint32_t rekord, int magazyn);

}  // namespace qel::production
