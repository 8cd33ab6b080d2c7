// The flag string `std_param` of the general parameters: one-character flags,
// position 1 first; a position beyond the end reads as empty, so a test for
// "1" fails there. Its pattern `wzor_param` is also its default.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::settings {

inline constexpr std::string_view kWzorParam =
    "01110000000001110100000100000010101000000000010000001";

// The stored text without surrounding blanks, lengthened to the pattern's 53
// positions with the pattern's characters; a longer text stays as it is.
std::string complete_std_param(std::string_view stored);

// The flag at `pos` (from 1): one character, or empty beyond the end.
std::string param_at(std::string_view param, int pos);
bool param_on(std::string_view param, int pos);

// The flags derived while STD.MEM is loaded: test_keb, test_qv, test_jux_stan,
// sec_line, glob_mil, no_org, glob_par, then fp_ile, fp_rab, fp_uw, os_kor.
void derive_std_flags(Context& cx);
// Those the start-up derives later: glob_pic, glob_konta, glob_bank, z_ord.
void derive_late_std_flags(Context& cx);

}  // namespace qel::shell::settings
