// The lines of one order (ZMP_O or ZMP_D of the current warehouse) and the
// window's copy of them (RZMP_O, RZMP_D): loading the copy with its totals,
// finding a stored line again, and the small lookups both order windows
// make for a goods.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/store/session.h"
#include "trade/posting/order_identity.h"
#include "trade/trade_env.h"

namespace qel::orders {

// Records of an order's stored lines (tag 4), in index order.
using trade::order_line_records;

// The first stored line of the order with this index, quantity and
// reservation (reservation < 0: any); 0 when none.
uint32_t find_order_line(Context& cx, const std::string& lines, double ne, Date dt,
                         const std::string& godz, double ind, double qty, double rez);

struct LoadedLines {
  int rows = 0;
  double value = 0;           // Σ quantity × price over the rows
  std::string waluta;         // common currency, "-" when they differ
  std::string kontr_kat;      // common contract, "---" when they differ
  std::string typ_zam;        // common type, "-" when they differ
  bool skipped_zero = false;  // a line of index 0 was left out
};

// Empties the copy and fills it with the order's lines. Lines of index 0
// are left out (a goods that was never resolved) and said so. `start_wl`:
// the header's currency the customer orders start the common one from;
// empty: the first row's.
LoadedLines load_order_lines(Context& cx, const std::string& lines, const std::string& copy,
                             double ne, Date dt, const std::string& godz, bool customer,
                             const std::string& start_wl = {});

void clear_copy(Context& cx, const std::string& copy);
// Σ quantity × price (cenar) over the visible rows of the copy.
double copy_value(Context& cx, const std::string& copy);
// Rows of the copy of this index.
int count_in_copy(Context& cx, const std::string& copy, double ind);
// "i1, i2, " … of the repeated indexes in the copy's current order (`by_index`:
// a repeat only right after the same index), five at most, then " i inne...".
std::string repeated_indexes(Context& cx, const std::string& copy, bool by_index);

// The goods' price in a foreign currency: its currency price list's cenar
// when kept in that currency, else the "D" price at today's rate (0 when
// the currency has no rate).
double currency_price(Context& cx, double ind, const std::string& wl, double price_d);

// Σ ilosc − realizacja over the goods' supplier-order lines in this
// warehouse, newest first, at most `limit` lines looked at (0: all).
double open_supplier_quantity(Context& cx, double ind, int limit = 0);

// A row of the search and order log S_GRAD when it is open and the code is
// in the supplier price list, and the bell.
void search_log(Context& cx, const std::string& kod_prod, double stan, double qty,
                const std::string& typ);
// The bell: the sound file 3.MEM, else a beep.
void bell(Context& cx);

// The blocked tax numbers: true when the customer may take an order. With a
// non-empty list the customer's card must exist and its normalised number
// must not be listed; the refusal is said.
bool blocked_nip_passes(Context& cx, double kod);

// Deleted records visible while it lives (when `on`).
class DeletedShown {
 public:
  DeletedShown(store::Session& s, bool on) : s_(s), before_(s.deleted_hidden) {
    if (on) s_.deleted_hidden = false;
  }
  ~DeletedShown() { s_.deleted_hidden = before_; }
  DeletedShown(DeletedShown&& o) noexcept : s_(o.s_), before_(o.before_) {}
  DeletedShown(const DeletedShown&) = delete;
  DeletedShown& operator=(const DeletedShown&) = delete;

 private:
  store::Session& s_;
  bool before_;
};

}  // namespace qel::orders
