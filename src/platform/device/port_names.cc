#include "platform/device/port_names.h"

#include <cctype>

#include "platform/text/ascii_case.h"

namespace qel::device {
namespace {

std::string key_of(std::string_view name) {
  std::string k;
  for (char c : name)
    if (c != ':' && c != ' ') k += text::upper_ascii(c);
  return k;
}

// The number after "COM" or "LPT"; 0 when there is none.
int number_after(const std::string& k, std::string_view prefix) {
  if (k.size() <= prefix.size() || k.compare(0, prefix.size(), prefix) != 0) return 0;
  int n = 0;
  for (size_t i = prefix.size(); i < k.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(k[i])) || n > 255) return 0;
    n = n * 10 + (k[i] - '0');
  }
  return n;
}

}  // namespace

void PortMap::map(std::string_view windows_name, std::string device) {
  table_[key_of(windows_name)] = std::move(device);
}

std::optional<std::string> PortMap::device_of(std::string_view name) const {
  if (!name.empty() && name[0] == '/') return std::string(name);
  const std::string k = key_of(name);
  if (auto it = table_.find(k); it != table_.end()) return it->second;
  if (int n = number_after(k, "COM"); n > 0) return "/dev/ttyS" + std::to_string(n - 1);
  if (int n = number_after(k, "LPT"); n > 0) return "/dev/lp" + std::to_string(n - 1);
  return std::nullopt;
}

}  // namespace qel::device
