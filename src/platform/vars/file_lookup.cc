#include "platform/vars/file_lookup.h"

#include <string>
#include <system_error>

namespace qel::vars {

namespace {

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path find_nocase(const std::filesystem::path& p) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (p.empty() || fs::exists(p, ec)) return p;
  fs::path cur = p.root_path();
  for (const auto& part : p.relative_path()) {
    fs::path cand = cur / part;
    if (part == "." || part == ".." || fs::exists(cand, ec)) {
      cur = cand;
      continue;
    }
    bool hit = false;
    fs::directory_iterator it(cur.empty() ? fs::path(".") : cur, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      if (same_name(it->path().filename().string(), part.string())) {
        cur /= it->path().filename();
        hit = true;
        break;
      }
    }
    if (!hit) return p;
  }
  return cur;
}

}  // namespace qel::vars
