#include "contractors/card/info_dst_window.h"
#include "contractors/card/new_vehicle_window.h"
#include "contractors/register_contractors.h"
#include "platform/core/registry.h"

namespace qel::contractors {

// The customer card's vehicle, purchase and relations pages, and the supplier card.
void register_card_pages(Registry& r) {
  register_new_poj(r);
  register_info_dst(r);
}

}  // namespace qel::contractors
