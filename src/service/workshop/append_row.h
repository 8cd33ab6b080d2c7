// A record added the system's one way (app_bl) in the table of `alias` and
// filled with `fields`; the caller's area is kept. False when no record came.
#pragma once
#include <string_view>

#include "platform/store/field_access.h"

namespace qel {
class Context;
}

namespace qel::service {

bool append_row(Context& cx, std::string_view alias, const store::Fields& fields);

}  // namespace qel::service
