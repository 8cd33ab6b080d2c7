#include "catalogue/register.h"
#include "platform/core/registry.h"

namespace qel::catalogue {

void register_main(Registry& r) {
  (void)r;
}

}  // namespace qel::catalogue
