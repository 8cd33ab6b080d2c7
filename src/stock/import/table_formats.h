// Purchase-list formats read as tables: A (the first sheet of a workbook),
// B (a DBF file opened exclusively) and R (the KEB order record, which
// creates missing suppliers and goods while it is read).
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/context.h"
#include "stock/import/staging_formats.h"

namespace qel::stock {

// A: the window shows the last row's invoice number and sale date.
bool read_a(Context& cx, const ListEnv& env, const std::filesystem::path& file, std::string& numf,
            Date& datsp);
// Whether a B file holds a table an exclusive open could take: garbage, a
// file of another kind or one cut off in its header is refused before the
// open, which would report it as a fault of the data.
bool is_table(const std::filesystem::path& file);
// False when the file could not be opened exclusively.
bool read_b(Context& cx, const ListEnv& env, const std::filesystem::path& file);
void read_r(Context& cx, const ListEnv& env, std::string_view bytes);

}  // namespace qel::stock
