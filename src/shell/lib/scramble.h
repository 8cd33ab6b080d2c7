// A reversible scramble of short texts into digits, kept for the files that
// carry such texts. It hides nothing: anyone who has these few lines can
// undo it. Nothing in the system may use it for passwords, credentials or
// any other secret (passwords are kept as salted one-way hashes, and
// credentials an outside client needs in clear go through the platform's
// protected storage).
#pragma once
#include <string>
#include <string_view>

namespace qel::shell::lib {

// The constant both routines subtract from; it bounds n (below) so that
// every group stays within 0 … 9999.
inline constexpr int kScrambleBase = 9999;
inline constexpr int kScrambleMaxLength = kScrambleBase - 255;

// szyfr_c(text, n): character i (from 1) of the first n becomes the four
// digits of kScrambleBase - i - its Windows-1250 code; a text shorter than n
// counts as padded with code 0. "" when n is outside 1 … kScrambleMaxLength.
std::string szyfr_c(std::string_view text, int n);
// deszyfr_c(digits, n): the n characters back (code 0 as a NUL character).
std::string deszyfr_c(std::string_view digits, int n);

}  // namespace qel::shell::lib
