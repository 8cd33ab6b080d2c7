/*
 * Registers the pos subsystem by passing one registry through the register functions of its five
 * groups in turn; a new group needs its call here.
 */
#include "pos/register_pos.h"

#include "platform/core/registry.h"
#include "pos/cashdesk/register_cashdesk.h"
#include "pos/common/library_procs.h"
#include "pos/counter/register_counter.h"
#include "pos/fiscal/register_fiscal.h"
#include "pos/settlements/register_settlements.h"

namespace qel::pos {

void register_pos(Registry& r) {
  register_fiscal(r);
  register_library_procs(r);
  register_cashdesk(r);
  register_counter(r);
  register_settlements(r);
}

}  // namespace qel::pos
