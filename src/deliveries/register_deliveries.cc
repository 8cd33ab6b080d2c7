/*
 * Passes one Registry to the register function of each listed unit in turn. A new window or
 * procedure of deliveries needs its own call here to be registered along with the others.
 */
#include "deliveries/register_deliveries.h"

#include "deliveries/arch_pz_window.h"
#include "deliveries/dnf_pok_window.h"
#include "deliveries/dnf_rozl_window.h"
#include "deliveries/dost_ptw_window.h"
#include "deliveries/import/diction_window.h"
#include "deliveries/import/imp_poji_window.h"
#include "deliveries/import/register_import.h"
#include "platform/core/registry.h"

namespace qel::deliveries {

void register_deliveries(Registry& r) {
  register_arch_pz(r);
  register_dnf_rozl(r);
  register_dnf_pok(r);
  register_dost_ptw(r);
  register_diction(r);
  register_imp_poji(r);
  register_import(r);
}

}  // namespace qel::deliveries
