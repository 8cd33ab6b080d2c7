// The last numbers given of customer orders (ZO), supplier orders (ZD) and
// goods-issue notes (WZ) in NUM_PAR, with the order kinds' settings of
// STD.MEM: standing remarks and the two printout flags.
//
// ZO and ZD count in row 0 (common to all warehouses), WZ in the row of its
// warehouse. The stored value is the last number given: saving n makes the
// next document of the kind number n+1.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::orders {

struct NumberingForm {
  int mag = 0;
  std::string kind;  // "ZO", "ZD" or "WZ"
  double number = 0;
  std::string uwagi;         // ZO and ZD only
  bool skip_prices = false;  // the setting "N": no prices on the printout
  bool skip_codes = false;   // the setting "N": no catalogue codes
};

bool is_numbering_kind(std::string_view kind);
// "Ostatnie zam.od odbiorców", … ; empty for another kind.
std::string numbering_caption(std::string_view kind);
// "Magazyn nr:  3".
std::string numbering_warehouse_caption(int mag);

// The opening: the counter of the kind's row (0 when the row is missing)
// and, for ZO and ZD, STD.MEM read again and its settings of the kind.
NumberingForm open_numbering(Context& cx, int mag, const std::string& kind);

// "Zapisz". The counter takes the typed number under its row's lock (the
// row appended when missing) and the table is flushed; STD.MEM is read
// again and, for ZO and ZD, written with the form's settings. A number
// below the counter as it stands now is saved only after a question, since
// numbers already given would be given again. Needs the right D. False
// (with a message) when nothing was saved; the window stays open then.
bool save_numbering(Context& cx, const NumberingForm& form);

}  // namespace qel::orders
