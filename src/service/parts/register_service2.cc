/*
 * Passes one registry to the registration functions of these windows in turn; a window added to
 * this group needs its include and its call here, or register_service2 will not enter it.
 */
#include "service/parts/register_service2.h"

#include "platform/core/registry.h"
#include "service/catalogue/ewis_epc_window.h"
#include "service/deposits/dep_mag_window.h"
#include "service/loyalty/opc_loj_window.h"
#include "service/order_transfer/ser_zam_window.h"
#include "service/part_lists/ser_plik_window.h"
#include "service/receivables/pok_roz_window.h"
#include "service/release_requests/zam_sa_window.h"
#include "service/requests/zam_cz_window.h"

namespace qel::service {

void register_service2(Registry& r) {
  register_dep_mag(r);
  register_ewis_epc(r);
  register_opc_loj(r);
  register_ser_zam(r);
  register_ser_plik(r);
  register_pok_roz(r);
  register_zam_sa(r);
  register_zam_cz(r);
}

}  // namespace qel::service
