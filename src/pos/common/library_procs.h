// Small procedures of the fiscal library that other subsystems call by
// name: the working date of the run, the line-break form of imported task
// descriptions and the fixed-width pattern comparison of the stock lists.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::pos {

// glob_dzis, set once at start: the date stays that of the start after midnight.
Date sdate(const Context& cx);
// Every "|" becomes CR.
std::string cnv_kres(std::string_view text);
// Positions 1 … len of `text` equal those of `pattern`, "?" matching any
// character; a blank matches only a blank, and a position past the end of
// either counts as a blank.
bool comp_str(std::string_view text, std::string_view pattern, int len);

void register_library_procs(Registry& r);

}  // namespace qel::pos
