#include "catalogue/detail/stock_list.h"
#include "catalogue/picker/work_cursor.h"
#include "catalogue/register.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

// pok_mag is modal: without a display its opening builds the list with the
// opening filters and it closes as Esc would, leaving glob_indeks alone.
void register_stock_list(Registry& r) {
  r.add("pok_mag", [](Context& cx, const Args& a) {
    StockTotals t;
    const bool ok = build_stock_list(cx, StockFilters::opening(a.text(1)), t);
    close_alias(cx, kStockList);
    return Value(ok);
  });
}

}  // namespace

void register_detail(Registry& r) {
  register_stock_list(r);
}

}  // namespace qel::catalogue
