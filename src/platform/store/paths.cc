#include "platform/store/paths.h"

#include <cctype>
#include <system_error>

namespace qel::store {

namespace {
bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

std::filesystem::path native_path(const std::filesystem::path& base, const std::string& p) {
  std::string s = p;
  for (char& c : s)
    if (c == '\\') c = '/';
  std::filesystem::path out(s);
  if (out.is_relative()) out = base / out;
  return out.lexically_normal();
}

std::filesystem::path find_case_insensitive(const std::filesystem::path& p) {
  std::error_code ec;
  if (std::filesystem::exists(p, ec)) return p;
  std::filesystem::path cur = p.root_path();
  for (const auto& part : p.relative_path()) {
    std::filesystem::path cand = cur / part;
    if (!std::filesystem::exists(cand, ec)) {
      bool hit = false;
      std::filesystem::directory_iterator it(cur.empty() ? "." : cur, ec), end;
      for (; !ec && it != end; it.increment(ec)) {
        if (same_name(it->path().filename().string(), part.string())) {
          cand = cur / it->path().filename();
          hit = true;
          break;
        }
      }
      if (!hit) return p;
    }
    cur = cand;
  }
  return cur;
}

std::filesystem::path with_default_ext(const std::filesystem::path& p, const std::string& ext) {
  if (p.has_extension()) return p;
  std::filesystem::path out = p;
  out += ext;
  return out;
}

}  // namespace qel::store
