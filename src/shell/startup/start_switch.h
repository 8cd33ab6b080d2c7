// The one optional start switch of the program: "I" rebuilds the indexes
// and ends, "L" opens the counter sale at once; either case. Anything else
// (none, "X", "IL") is a normal start.
#pragma once
#include <string_view>

namespace qel::shell::startup {

enum class StartSwitch { Normal, Indexes, CounterSale };

StartSwitch parse_switch(std::string_view arg);

}  // namespace qel::shell::startup
