#include "stock/register.h"

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "stock/window/m_rob_zak.h"

namespace qel::stock {

void register_stock(Registry& r) {
  // The stock-operations window, opened by oper_mag as zak_obj.
  r.add("m_rob_zak", [](Context& cx, std::vector<Value>&) { return open_m_rob_zak(cx); });
}

}  // namespace qel::stock
