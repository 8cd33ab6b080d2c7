#include "kits/register_kits.h"

#include "kits/definition/kit_definition_window.h"
#include "kits/list/kit_list_window.h"

namespace qel::kits {

void register_kits(Registry& r) {
  register_kit_definition(r);
  register_kit_list(r);
}

}  // namespace qel::kits
