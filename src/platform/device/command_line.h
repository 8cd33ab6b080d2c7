// Command lines kept in settings ("c:\kj\KJ_LAB_PRINT.EXE 1 1234.LAB
// \"DYMO LabelWriter 450\"") split into an argument vector by the rules the
// Windows programs that wrote them follow, so that nothing ever passes
// through a shell:
// - blanks and tabs outside double quotes separate arguments;
// - double quotes group; inside quotes "" is one literal quote;
// - 2n backslashes before a quote give n backslashes and the quote groups,
//   2n+1 give n backslashes and a literal quote; other backslashes are
//   plain characters (they are the folder separators of Windows paths);
// - the program name (the first argument) ends at the closing quote or the
//   first blank and never treats backslashes specially.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qel::device {

std::vector<std::string> split_command_line(std::string_view line);

// The inverse: one line that split_command_line turns back into `args`
// (arguments quoted only when they need it). A program name holding a
// double quote cannot be written and comes out with the quote dropped.
std::string join_command_line(const std::vector<std::string>& args);

}  // namespace qel::device
