#include "platform/store/os/case_path.h"

#include <optional>
#include <string>
#include <system_error>

#include "platform/text/codepage.h"

namespace qel::store {
namespace {

bool is_ascii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string fold(const std::string& s) {
  if (!is_ascii(s)) return text::lower(s);
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The entry of `folder` named `name` regardless of case.
std::optional<std::filesystem::path> find_entry(const std::filesystem::path& folder,
                                                const std::string& name) {
  std::error_code ec;
  const std::filesystem::path exact = folder / name;
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  // Names from Windows shares are mostly upper case, and of an ASCII name's
  // spellings the upper-case one sorts first: where it is there, it is the
  // one the listing below would choose, found without reading the folder.
  if (is_ascii(name)) {
    std::string upper = name;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::filesystem::path up = folder / upper;
    if (upper != name && std::filesystem::exists(std::filesystem::symlink_status(up, ec)))
      return up;
  }
  const std::string want = fold(name);
  std::optional<std::string> best;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (fold(entry) == want && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

}  // namespace

std::filesystem::path find_case_insensitive(const std::filesystem::path& p) {
  std::error_code ec;
  if (std::filesystem::exists(p, ec)) return p;
  std::filesystem::path cur = p.root_path();
  bool found = true;
  for (const auto& part : p.relative_path()) {
    const std::string name = part.string();
    if (name.empty()) continue;  // a trailing separator
    if (found && name != "." && name != "..") {
      if (auto hit = find_entry(cur, name)) {
        cur = *hit;
        continue;
      }
      found = false;
    }
    cur /= part;
  }
  return cur;
}

}  // namespace qel::store
