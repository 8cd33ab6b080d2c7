// Table paths as the system writes them ("MAG_01\QEL_01", "kody") turned into
// native paths. Data folders come from Windows shares, so names are matched
// without regard to letter case.
#pragma once
#include <filesystem>
#include <string>

#include "platform/store/os/case_path.h"

namespace qel::store {

// "\" becomes "/"; a relative path is taken from `base`.
std::filesystem::path native_path(const std::filesystem::path& base, const std::string& p);
// `p` with extension `ext` (".dbf") added when it has none.
std::filesystem::path with_default_ext(const std::filesystem::path& p, const std::string& ext);

}  // namespace qel::store
