/*
 * Passes one registry through the registration functions of the production windows, pickers and
 * work-order register, opening none of them.
 */
#include "production/register_production.h"

#include "production/card/jux_info_window.h"
#include "production/entry/zlec_qoro_window.h"
#include "production/history/zlec_wpob_window.h"
#include "production/orders/jux_zlec_window.h"
#include "production/pickers/znajdz_zlec.h"
#include "production/picking/get_mat_window.h"
#include "production/positions/zlec_qorv_window.h"
#include "production/receipt/jux_pw_window.h"
#include "production/register/work_register.h"
#include "production/settings/jux_opc_window.h"

namespace qel::production {

// The registry is shared with the other layers and register_all rejects repeated names, so a name
// added here must be unique across the whole program.
void register_production(Registry& r) {
  register_jux_zlec(r);
  register_jux_info(r);
  register_jux_opc(r);
  register_get_mat(r);
  register_jux_pw(r);
  register_work_register(r);
  register_zlec_qoro(r);
  register_zlec_wpob(r);
  register_pickers(r);
  register_zlec_qorv(r);
}

}  // namespace qel::production
