#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_registry.h"
#include "stock/import/read_lines.h"
#include "stock/import/read_plk.h"
#include "stock/import/read_z_plk.h"
#include "stock/register_stock.h"
#include "stock/window/m_rob_zak_window.h"

namespace qel::stock {

namespace {

// A routine of the stock-operations window run on its model.
Procedure on_desk(void (*fn)(Desk&)) {
  return [fn](Context& cx, std::vector<Value>&) {
    MRobZak* w = cx.windows ? cx.windows->find_as<MRobZak>("zak_obj") : nullptr;
    if (!w) return Value(false);
    w->pull();
    fn(w->desk());
    w->push();
    return Value(true);
  };
}

}  // namespace

// Lines read from files and the buffer into a stock document.
void register_import(Registry& r) {
  r.add("bt_read", on_desk(bt_read));
  r.add("bt_buf_dok", on_desk(bt_buf_dok));
  r.add("bt_read_right", on_desk(bt_read_right));
  register_read_z_plk(r);
  register_read_plk(r);
}

}  // namespace qel::stock
