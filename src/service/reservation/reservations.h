// The line operations of the service reservations: saving a new or
// corrected line, deleting one, and topping up an order's reservations.
// Each keeps a line's reservation taken off stan_dp of its warehouse's card:
// the card is changed under its record lock from the values it then holds,
// and a refusal writes nothing.
//
// REZ and the current warehouse's cards (MG, CN for the goods) must be open;
// the window's warehouse is the current one (mag_akt).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::service {

// The order a line belongs to, as the panel holds it.
struct OrderRef {
  double zlecenie = 0, pozycja = 0;
  std::string typ_zlec, tw;
};

// The line panel's values at "Zapisz".
struct LineForm {
  char mode = 'N';      // 'N' new line, 'K' correction
  uint32_t rekord = 0;  // the REZ record of a correction
  double indeks = 0;
  std::string nazwa, kod_prod;
  double vat = 0;
  double ilosc = 0, rezerwacja = 0;
  double available = 0;  // "dysp." as the panel showed it
  double cenas = 0, cenar = 0, r1 = 0, r2 = 0;
  std::string stat_zam = "P";
  double licz_porz = 0;
  bool temporary = false;
};

enum class SaveResult { Saved, NoGoods, BelowIssued, AboveAvailable, Failed };

// The goods' price of a price type for the order's buyer (test_cena with the
// buyer as the customer it considers); the goods card CN is left on the goods.
double price_for_buyer(Context& cx, double indeks, const std::string& type, double buyer);

// "Zapisz": the refusals are told to the user; the saved reservation in `saved`.
SaveResult save_line(Context& cx, const OrderRef& o, const LineForm& f, double* saved = nullptr);

enum class DeleteResult { Deleted, WrongWarehouse, Issued, NotConfirmed, Failed };

// "Usuń" of REZ record `rekord`: asks first; the line is left all zero for
// the next load to remove.
DeleteResult delete_line(Context& cx, uint32_t rekord);

// "Popraw"'s and "Usuń"'s check: the line's warehouse is the window's.
bool in_own_warehouse(Context& cx, uint32_t rekord);

// "Dorezerwuj" over the lines (REZ record numbers) of an order; false when
// none is short (told). Lines of other warehouses stay as they are.
bool top_up(Context& cx, double zlecenie, const std::vector<uint32_t>& lines);

}  // namespace qel::service
