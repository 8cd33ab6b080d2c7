// Table paths as the system writes them ("MAG_01\QEL_01", "kody") turned into
// native paths. Data folders come from Windows shares, so names are matched
// without regard to letter case.
#pragma once
#include <filesystem>
#include <string>

namespace qel::store {

// "\" becomes "/"; a relative path is taken from `base`.
std::filesystem::path native_path(const std::filesystem::path& base, const std::string& p);
// `p` with each existing component spelled as on disk, matched without regard
// to letter case (Polish letters included); missing components stay as written.
std::filesystem::path find_case_insensitive(const std::filesystem::path& p);
// `p` with extension `ext` (".dbf") added when it has none.
std::filesystem::path with_default_ext(const std::filesystem::path& p, const std::string& ext);

}  // namespace qel::store
