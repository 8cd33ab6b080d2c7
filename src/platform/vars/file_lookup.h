// Settings files come from Windows shares, where STD.MEM and std.mem are one
// file: the store of variables finds its files without regard to letter case.
#pragma once
#include <filesystem>

namespace qel::vars {

// The existing file or folder whose every component matches `p` ignoring
// letter case; `p` unchanged when there is none.
std::filesystem::path find_nocase(const std::filesystem::path& p);

}  // namespace qel::vars
