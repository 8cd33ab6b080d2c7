#include "platform/store/os/case_path.h"

#include <dirent.h>

#include <cstring>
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
  // The listing itself, read entry by entry without making a path of each:
  // a name that is not there (a file about to be made) costs a whole listing.
  // Folding keeps a name's length, so entries of another length are passed
  // over unread, and an ASCII name matches only ASCII letters.
  const bool ascii = is_ascii(name);
  const std::string want = fold(name);
  std::optional<std::string> best;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return std::nullopt;
  while (const dirent* e = ::readdir(d)) {
    const char* entry = e->d_name;
    if (std::strlen(entry) != want.size()) continue;
    bool same = true;
    if (ascii) {
      for (size_t i = 0; i < want.size() && same; ++i) {
        char c = entry[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        same = c == want[i];
      }
    } else {
      same = fold(entry) == want;
    }
    if (same && (!best || std::strcmp(entry, best->c_str()) < 0)) best = entry;
  }
  ::closedir(d);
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
