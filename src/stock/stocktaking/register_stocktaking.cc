#include "stock/register_stock.h"

#include "platform/core/registry.h"
#include "stock/stocktaking/rem_drk.h"
#include "stock/stocktaking/rem_fast.h"
#include "stock/stocktaking/rem_rej.h"
#include "stock/stocktaking/rem_rob.h"

namespace qel::stock {

// Stocktaking: the count, its registration, printouts and the quick count of one item.
void register_stocktaking(Registry& r) {
  register_rem_fast(r);
  register_rem_rob(r);
  register_rem_rej(r);
  register_rem_drk(r);
}

}  // namespace qel::stock
