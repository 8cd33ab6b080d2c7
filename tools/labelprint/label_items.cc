#include "label_items.h"

#include <cctype>

namespace qel::labelprint {
namespace {

std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::vector<std::string> split(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = line.find(';', start);
    out.emplace_back(line.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

std::optional<LabelItem> item_of(std::string_view line) {
  const std::vector<std::string> f = split(line);
  if (f.size() < 6) return std::nullopt;
  LabelItem it;
  it.date = trim(f[0]);
  if (it.date == "0000-00-00") it.date.clear();
  it.index = trim(f[1]);
  const std::string count = trim(f.back());
  if (!digits(it.index) || !digits(count) || count.size() > 4) return std::nullopt;
  it.count = std::stoi(count);
  it.code = trim(f[2]);
  it.location = trim(f[f.size() - 2]);
  std::string name;
  for (size_t i = 3; i + 2 < f.size(); ++i) name += (i > 3 ? ";" : "") + f[i];
  it.name = trim(name);
  return it;
}

}  // namespace

std::optional<std::vector<LabelItem>> parse_label_file(std::string_view bytes, std::string* why) {
  std::vector<LabelItem> items;
  size_t start = 0;
  int number = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty()) continue;
    auto it = item_of(line);
    if (!it) {
      if (why) *why = "wiersz " + std::to_string(number) + ": " + std::string(line);
      return std::nullopt;
    }
    items.push_back(std::move(*it));
  }
  return items;
}

}  // namespace qel::labelprint
