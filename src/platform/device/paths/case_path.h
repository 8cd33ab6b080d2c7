// Finding files regardless of letter case. Data folders come from Windows
// shares, where "MAG_01\QEL_01.DBC" and mag_01/qel_01.dbc are one file; on
// Linux they are two names, so each component is looked up in its folder.
#pragma once
#include <filesystem>

namespace qel::device {

struct CaseMatch {
  std::filesystem::path path;  // the real spelling, as far as it exists
  bool exists = false;         // the whole path exists
};

// Each component of `p` is replaced by the entry of its folder of the same
// name without regard to letter case (Polish letters included); the exact
// spelling wins when several entries differ only in case, then the first
// in sorted order. Components after the first one that is missing are
// kept as written, so a new file lands in the folder that already exists.
CaseMatch match_case(const std::filesystem::path& p);

}  // namespace qel::device
