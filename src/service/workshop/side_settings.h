// Settings groups the car-service side owns (WSKC.MEM, ZDRK.MEM, ...): this
// system reads them where they exist and writes them back, never creates one
// at start-up. A variable nobody declared takes its default first.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::service {

void declare_if_missing(Context& cx, const std::string& name, Value v);
// RESTORE FROM file ADDITIVE when the data folder holds it; false when not.
bool read_side_group(Context& cx, std::string_view file);
// SAVE TO file ALL LIKE pattern, in the data folder.
bool write_side_group(Context& cx, std::string_view file, std::string_view pattern);

}  // namespace qel::service
