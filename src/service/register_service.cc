/*
 * Hands the one registry to each module's own registration function in turn, so that a caller
 * needs a single call for all five.
 */
#include "service/register_service.h"

#include "platform/core/registry.h"
#include "service/issue/ser_rw_window.h"
#include "service/mechanic/get_mech_window.h"
#include "service/options/ser_opc_window.h"
#include "service/reservation/ser_rez_window.h"
#include "service/returns/rej_zwr_window.h"

namespace qel::service {

void register_service(Registry& r) {
  register_ser_opc(r);
  register_ser_rez(r);
  register_mechanic_windows(r);
  register_ser_rw(r);
  register_rej_zwr(r);
}

}  // namespace qel::service
