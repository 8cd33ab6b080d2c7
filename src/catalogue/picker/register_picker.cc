#include "catalogue/picker/get_tow_window.h"
#include "catalogue/picker/zamien_window.h"
#include "catalogue/register.h"
#include "platform/core/registry.h"

namespace qel::catalogue {

void register_picker(Registry& r) {
  register_get_tow(r);
  register_zamien(r);
}

}  // namespace qel::catalogue
