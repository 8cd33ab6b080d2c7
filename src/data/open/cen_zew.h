// open_cen_zew: the main supplier price list (cen_main, 1 to 4) opened as the
// free table CEN_ZEW in work area 103 from its target folder, with the index
// file of the same name, and then the search log S_GRAD as SG (area 109);
// test_grad becomes true when both open. Nothing is opened, and test_grad
// stays as it was, when the list's format names no table or its file is not
// in the folder.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

// The price-list table of a format letter ("" for a letter that names none).
std::string price_list_table(std::string_view format);

void open_cen_zew(Context& cx);

}  // namespace qel::data
