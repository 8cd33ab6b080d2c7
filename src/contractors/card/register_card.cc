#include "contractors/register.h"

#include "platform/core/registry.h"

namespace qel::contractors {

// The customer card's vehicle, purchase and relations pages, and the supplier card.
void register_card_pages(Registry&) {}

}  // namespace qel::contractors
