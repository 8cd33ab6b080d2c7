#include "contractors/register.h"

#include "contractors/get_ktr_window.h"
#include "platform/core/registry.h"

namespace qel::contractors {

void register_contractors(Registry& r) {
  register_get_ktr(r);
}

}  // namespace qel::contractors
