#include "platform/vars/name_pattern.h"

#include <vector>

#include "platform/text/codepage.h"

namespace qel::vars {

namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t seq_len(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The text cut into characters, so that `?` takes a whole Polish letter.
std::vector<std::string_view> chars(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = std::min(seq_len(static_cast<unsigned char>(s[i])), s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

// Every variable lookup folds its name: one pass over the usual ASCII name.
std::string fold_name(std::string_view name) {
  size_t b = 0, e = name.size();
  while (b < e && name[b] == ' ') ++b;
  while (e > b && name[e - 1] == ' ') --e;
  name = name.substr(b, e - b);
  std::string out(name);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) return text::lower(name);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool like(std::string_view pattern, std::string_view name) {
  const std::string fp = fold_name(pattern), fn = fold_name(name);
  const auto p = chars(fp), n = chars(fn);
  // Greedy match with one back-track point: the last `*` seen.
  size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
  while (j < n.size()) {
    if (i < p.size() && (p[i] == "?" || p[i] == n[j])) {
      ++i;
      ++j;
    } else if (i < p.size() && p[i] == "*") {
      star = i++;
      mark = j;
    } else if (star != std::string_view::npos) {
      i = star + 1;
      j = ++mark;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == "*") ++i;
  return i == p.size();
}

}  // namespace qel::vars
