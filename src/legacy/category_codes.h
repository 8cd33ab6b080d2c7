// The categories of a document kind in HIB_DEK (symbol C(2), kod N(4),
// nazwa C(60); first order kind + code): the first code from 1 to 9999 the
// kind does not hold, and a new category appended under the table's lock.
#pragma once
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::legacy {

// The first free code of `kind`; none when all 9999 are taken.
std::optional<int> free_category_code(Context& cx, const std::string& kind);

// Appends `name` under the first free code of `kind`, found and written
// under the table's file lock, and flushes it. The code, or none when the
// kind is full, the lock did not come or the table is not open.
std::optional<int> add_category(Context& cx, const std::string& kind, const std::string& name);

}  // namespace qel::legacy
