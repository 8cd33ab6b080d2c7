// The rate windows' lists: work cursors of TAB_KUR's fields filled with
// rows, so that the shared table itself is never restricted.
#pragma once
#include <vector>

#include "prices/rate_table.h"

namespace qel {
class Context;
}

namespace qel::prices {

// The work cursor `alias` (made when missing) holding `rows`, at its top.
void fill_rate_cursor(Context& cx, const char* alias, const std::vector<RateEntry>& rows);
void close_rate_cursor(Context& cx, const char* alias);

}  // namespace qel::prices
