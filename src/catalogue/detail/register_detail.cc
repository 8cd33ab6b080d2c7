#include "catalogue/register.h"
#include "platform/core/registry.h"

namespace qel::catalogue {

void register_detail(Registry& r) {
  (void)r;
}

}  // namespace qel::catalogue
