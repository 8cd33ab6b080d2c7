#include "contractors/register.h"

#include "contractors/get_knot_window.h"
#include "contractors/get_ktnt_window.h"
#include "contractors/get_ktr_window.h"
#include "platform/core/registry.h"

namespace qel::contractors {

void register_contractors(Registry& r) {
  register_get_ktr(r);
  register_get_knot(r);
  register_get_ktnt(r);
}

}  // namespace qel::contractors
