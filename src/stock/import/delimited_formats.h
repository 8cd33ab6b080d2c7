// The purchase-list formats read field by field: T (TAB-separated), M and Z
// (";"-separated invoices) and "-" (the RW/PW list of another installation,
// "|"-separated). Each file is read straight from its source, so no shared
// working copy is needed; rows become list lines of IMPT.
#pragma once
#include <string_view>

#include "platform/core/context.h"
#include "stock/import/staging_formats.h"

namespace qel::stock {

// Reads format env.letter (T, M, Z or "-"); `issue` for a "-" list of an RW.
// Gives whether some issue line was marked "X".
bool read_delimited_list(Context& cx, const ListEnv& env, std::string_view bytes, bool issue);

// "DD/MM/YYYY" (also with "." or "-"); empty when not a date.
Date day_first_date(std::string_view text);

}  // namespace qel::stock
