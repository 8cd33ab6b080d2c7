// Whether a file already holds given bytes: saves that would write the same
// file again, and a claimed file checked against what was read, ask it.
#pragma once
#include <filesystem>
#include <string_view>

namespace qel::store {

// True when `p` holds exactly `bytes`: another size is told by the file's
// entry, the same size compared a block at a time (no copy of the file).
bool file_holds(const std::filesystem::path& p, std::string_view bytes);

}  // namespace qel::store
