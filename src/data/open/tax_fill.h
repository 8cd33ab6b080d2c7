// The normalised tax number nip_0 of a contractor file, filled once for the
// whole file: when the first card (in the table's present order) whose tax
// number has digits or letters still lacks nip_0, every card with a tax
// number gets nip_0 = cnv_nip(nip). Cards whose number has neither are
// passed over in that search, so that such a card at the top does not make
// every opening rewrite the file again.
#pragma once
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

// Works on the table under `alias`; true when it filled. The record pointer
// is left at the top; the caller's area is selected again.
bool fill_nip_0(Context& cx, std::string_view alias);

}  // namespace qel::data
