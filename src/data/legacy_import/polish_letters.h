// The eighteen Polish letters between the letter sets the system names: "W"
// Windows-1250, "L" code page 852, "M" Mazovia, "N" plain letters. Text of
// the older version read from a table without a code-page mark holds, as
// program text, the Windows-1250 characters of its page's bytes; converting
// it from "L" or "M" to "W" gives the real letters. One character for one,
// every other character unchanged. The sets are derived from the platform's
// code pages, so they agree with the shell's cnv_pl, which sits above this
// layer.
#pragma once
#include <string>
#include <string_view>

namespace qel::data {

// Source "W" and "M" as named, any other "L"; target "W", "M", "L" as named,
// any other "N" (the rule of cnv_pl).
std::string convert_polish_letters(std::string_view utf8, std::string_view src,
                                   std::string_view trg);

}  // namespace qel::data
