// Producer codes as shown in grids and lists: the code laid out by the mask
// of its layout letter (the twelve letter/mask pairs of IND_UKL.MEM, held in
// ind_u_t1..12 and ind_u_u1..12). In a mask "X" takes the next character of
// the code, "-", "." and "/" stand for themselves and a blank ends the mask.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

inline constexpr int kLayoutPairs = 12;
inline constexpr std::size_t kShownCodeWidth = 20;

// The code through `mask`, trimmed and without trailing "-".
std::string lay_out_code(std::string_view code, std::string_view mask);

// cnv_prod(code, letter): an empty letter gives the code padded or cut to 20
// characters; else the mask of the last pair carrying the letter (case
// ignored) lays it out; with no such pair the code itself, trimmed the same
// way. The caller's width has no effect.
std::string cnv_prod(const Context& cx, std::string_view code, std::string_view letter);

}  // namespace qel::shell::lib
