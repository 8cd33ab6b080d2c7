/*
 * Fills the registry it is given with the stock subsystem's entries: m_rob_zak directly, the
 * others by passing the same registry on to their own register functions.
 */
#include "stock/register_stock.h"

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "stock/document/picked_items_window.h"
#include "stock/document/pickers.h"
#include "stock/options/hist_cen_window.h"
#include "stock/options/opc_num_window.h"
#include "stock/registration/check_rez.h"
#include "stock/window/m_rob_zak_window.h"

namespace qel::stock {

void register_stock(Registry& r) {
  // The stock-operations window, opened by oper_mag as zak_obj.
  r.add("m_rob_zak", [](Context& cx, std::vector<Value>&) { return open_m_rob_zak(cx); });
  // The name m_rob_zak stands for both the opening procedure above and this window class, so
  // renaming it means changing both.
  ui::add_modeless_window_class<MRobZak>(r, "m_rob_zak");
  register_check_rez(r);
  // The picked-items picker and its pole_del.
  register_pok_tab_s(r);
  register_get_kone(r);
  register_get_twz(r);
  register_get_zlec(r);
  register_hist_cen(r);
  register_opc_num(r);
  register_stocktaking(r);
  register_import(r);
}

}  // namespace qel::stock
