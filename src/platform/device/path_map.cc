#include "platform/device/path_map.h"

#include <cctype>

#include "platform/store/os/case_path.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"

namespace qel::device {
namespace {

char drive_key(char letter) {
  return text::upper_ascii(letter);
}

bool is_drive(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

std::string forward_slashes(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// "rest" under `folder`; a rest that is empty or only "/" names the folder.
std::filesystem::path under(const std::filesystem::path& folder, std::string_view rest) {
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) return folder;
  return (folder / std::string(rest)).lexically_normal();
}

// The "//server/share" part of a UNC path, lower case, and what follows.
std::pair<std::string, std::string_view> split_share(std::string_view s) {
  size_t server_end = s.find('/', 2);
  if (server_end == std::string_view::npos) return {text::lower(s), {}};
  size_t share_end = s.find('/', server_end + 1);
  if (share_end == std::string_view::npos) share_end = s.size();
  return {text::lower(s.substr(0, share_end)), s.substr(share_end)};
}

}  // namespace

void PathMap::map_drive(char letter, std::filesystem::path folder) {
  drives_[drive_key(letter)] = std::move(folder);
}

void PathMap::map_share(std::string_view unc, std::filesystem::path folder) {
  std::string key = forward_slashes(unc);
  while (key.size() > 2 && key.back() == '/') key.pop_back();
  shares_[text::lower(key)] = std::move(folder);
}

void PathMap::set_current_drive(char letter) {
  current_drive_ = drive_key(letter);
}

std::optional<std::filesystem::path> PathMap::drive_folder(char letter) const {
  auto it = drives_.find(drive_key(letter));
  if (it == drives_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::filesystem::path> PathMap::to_native(std::string_view path,
                                                        ErrorSink& errors) const {
  const bool windows_root = !path.empty() && path[0] == '\\';
  const std::string s = forward_slashes(path);
  std::optional<std::filesystem::path> out;
  if (!windows_root && !s.empty() && s[0] == '/') {
    out = std::filesystem::path(s);
  } else if (s.size() > 2 && s[0] == '/' && s[1] == '/') {
    const auto [share, rest] = split_share(s);
    if (auto it = shares_.find(share); it != shares_.end()) out = under(it->second, rest);
  } else if (is_drive(s)) {
    if (auto folder = drive_folder(s[0])) out = under(*folder, std::string_view(s).substr(2));
  } else if (windows_root) {
    if (auto folder = drive_folder(current_drive_)) out = under(*folder, s);
  } else {
    out = base_.empty() ? std::filesystem::path(s).lexically_normal() : under(base_, s);
  }
  if (!out)
    errors.raise(err::kInvalidPath, error_text(err::kInvalidPath) + " (" + std::string(path) + ")",
                 "PATH", "device");
  return out;
}

std::optional<std::filesystem::path> PathMap::resolve(std::string_view path,
                                                      ErrorSink& errors) const {
  auto native = to_native(path, errors);
  if (!native) return std::nullopt;
  return store::find_case_insensitive(*native);
}

}  // namespace qel::device
