// The product-group windows, def_grup and lista_zlp, and their
// registration.
#pragma once
#include "catalogue/picker/def_grup_window.h"
#include "catalogue/picker/lista_zlp_window.h"

namespace qel {
class Registry;
}  // namespace qel

namespace qel::catalogue {

// def_grup, def_grup_lista(group), lista_zlp(index).
void register_group_windows(Registry& r);

}  // namespace qel::catalogue
