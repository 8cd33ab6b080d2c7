// A tag walked from its last key to its first, for a list shown newest
// first; the store's own orders run ascending only.
#pragma once
#include "platform/store/session.h"

namespace qel::production {

// Makes tag `number` of the area, descending, its order; false without it.
bool set_descending(store::Session& s, store::WorkArea& wa, int number);

}  // namespace qel::production
