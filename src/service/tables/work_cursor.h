// The work cursors of the service windows (RAKT, RW_DRK, KM_TMP, ZWS, RW_TMP) in
// work areas of their own, far above the fixed areas that opening a
// warehouse closes and opens again: a warehouse switch never takes them.
#pragma once
#include <string>

#include "platform/store/field.h"

namespace qel::store {
class Session;
}

namespace qel::service {

inline constexpr int kRaktArea = 31001, kRwDrkArea = 31002, kKmTmpArea = 31003, kZwsArea = 31004,
                     kRwTmpArea = 31005;

// A fresh, empty cursor `alias` of `fields` in `area`; the current area is kept.
bool work_cursor(store::Session& s, const std::string& alias, const store::Structure& fields,
                 int area);

}  // namespace qel::service
