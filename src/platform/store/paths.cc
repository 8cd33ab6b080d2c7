#include "platform/store/paths.h"

namespace qel::store {

std::filesystem::path native_path(const std::filesystem::path& base, const std::string& p) {
  std::string s = p;
  for (char& c : s)
    if (c == '\\') c = '/';
  std::filesystem::path out(s);
  if (out.is_relative()) out = base / out;
  return out.lexically_normal();
}

std::filesystem::path with_default_ext(const std::filesystem::path& p, const std::string& ext) {
  if (p.has_extension()) return p;
  std::filesystem::path out = p;
  out += ext;
  return out;
}

}  // namespace qel::store
