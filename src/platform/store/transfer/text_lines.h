// Lines of an exchange text file. A line ends at CR LF, LF or a lone CR; the
// last line needs no end. A 0x1A byte is the old end-of-file mark: nothing
// after it is read.
#pragma once
#include <functional>
#include <string_view>

namespace qel::transfer {

// Calls `line` with each line (without its end), in order, until it returns false.
void for_each_line(std::string_view bytes, const std::function<bool(std::string_view)>& line);

}  // namespace qel::transfer
