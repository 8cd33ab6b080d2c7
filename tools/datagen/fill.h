// Appends generated rows to one table of a data folder, held exclusively
// (nobody else reads the record count, so appends stay cheap). The table's
// tags are not kept up to date here: rebuild them afterwards.
#pragma once
#include <cstdint>
#include <filesystem>

#include "records.h"

namespace qel {
class Context;
}

namespace qel::datagen {

// False (with a line on standard error) when the table cannot be opened, a
// field is missing or a value does not fit.
bool fill(Context& cx, const std::filesystem::path& dbf, const RowSource& src, uint32_t count);

}  // namespace qel::datagen
