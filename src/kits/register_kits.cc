#include "kits/register_kits.h"

#include "kits/definition/kit_definition_window.h"

namespace qel::kits {

void register_kits(Registry& r) {
  register_kit_definition(r);
}

}  // namespace qel::kits
