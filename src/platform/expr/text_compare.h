// How the language compares text: byte by byte in Windows-1250, the order in
// which index keys compare, with the platform's rules for texts of unequal
// length. Every text comparison of the evaluator goes through here.
#pragma once
#include <string_view>

namespace qel::expr {

enum class TextMatch {
  Prefix,  // `=` with SET EXACT OFF: the right operand's length decides
  Padded,  // `=` with SET EXACT ON: the shorter is padded with blanks
  Exact,   // `==`: same characters, same length
};

// Negative, zero or positive as `a` sorts before, with or after `b`.
// Prefix: "ABCD" vs "AB" is 0, "AB" vs "ABCD" is not, anything vs "" is 0;
// a shorter left operand is padded with blanks.
int compare_text(std::string_view a, std::string_view b, TextMatch m);

}  // namespace qel::expr
