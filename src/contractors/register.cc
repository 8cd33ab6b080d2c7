#include "contractors/register.h"

#include "platform/core/registry.h"

namespace qel::contractors {

void register_contractors(Registry& r) {
  (void)r;
}

}  // namespace qel::contractors
