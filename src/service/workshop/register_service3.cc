/*
 * Hands the one registry to the register function of each of the nine workshop windows, so that a
 * single call makes them all known; a further window needs its header included above and its own
 * call in the list.
 */
#include "service/workshop/register_service3.h"

#include "platform/core/registry.h"
#include "service/workshop/bm_def_window.h"
#include "service/workshop/dod_usl_mb_window.h"
#include "service/workshop/dtr_window.h"
#include "service/workshop/pok_aks_window.h"
#include "service/workshop/pok_pic_zl_window.h"
#include "service/workshop/spady_window.h"
#include "service/workshop/stw_cen_window.h"
#include "service/workshop/zlec_drk_window.h"
#include "service/workshop/zlec_opc_window.h"

namespace qel::service {

void register_service3(Registry& r) {
  register_bm_def(r);
  register_dod_usl_mb(r);
  register_dtr(r);
  register_pok_aks(r);
  // The order photos open the customer relations' viewer pok_pic.
  register_pok_pic_zl(r);
  register_spady(r);
  register_stw_cen(r);
  register_zlec_drk(r);
  register_zlec_opc(r);
}

}  // namespace qel::service
