/*
 * Passes the registry on to register_rozlicz, the settlements window's own registration.
 */
#include "pos/settlements/register_settlements.h"

#include "pos/settlements/rozlicz_window.h"

namespace qel::pos {

void register_settlements(Registry& r) {
  register_rozlicz(r);
}

}  // namespace qel::pos
