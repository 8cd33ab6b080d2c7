// Finding files regardless of letter case. Data folders come from Windows
// shares, where "MAG_01\QEL_01.DBC" and mag_01/qel_01.dbc are one file; on
// Linux they are two names, so each component is looked up in its folder.
// The one lookup of the store, the variables and the devices.
#pragma once
#include <filesystem>

namespace qel::store {

// `p` with each component replaced by the entry of its folder of the same
// name without regard to letter case (Polish letters included); the exact
// spelling wins when several entries differ only in case, then the first
// in sorted order. Components after the first one that is missing are
// kept as written, so a new file lands in the folder that already exists.
std::filesystem::path find_case_insensitive(const std::filesystem::path& p);

}  // namespace qel::store
