#include "platform/vars/name_pattern.h"

#include <cstdint>
#include <cstring>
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

// Every variable lookup folds its name: eight bytes of the usual ASCII name
// a step, a byte with its high bit set sending the whole name to lower().
void fold_name_into(std::string_view name, std::string& out) {
  size_t b = 0, e = name.size();
  while (b < e && name[b] == ' ') ++b;
  while (e > b && name[e - 1] == ' ') --e;
  name = name.substr(b, e - b);
  out.assign(name);
  char* p = out.data();
  const size_t n = out.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL) {
      out = text::lower(name);
      return;
    }
    // The high bit of each byte: at 'A' or above, and above 'Z'; both
    // sums stay within the byte for ASCII.
    const uint64_t from_a = w + 0x3F3F3F3F3F3F3F3FULL;  // 0x80 - 'A'
    const uint64_t past_z = w + 0x2525252525252525ULL;  // 0x80 - 'Z' - 1
    w |= ((from_a ^ past_z) & 0x8080808080808080ULL) >> 2;
    std::memcpy(p + i, &w, 8);
  }
  for (; i < n; ++i) {
    const char c = p[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      out = text::lower(name);
      return;
    }
    if (c >= 'A' && c <= 'Z') p[i] = static_cast<char>(c - 'A' + 'a');
  }
}

std::string fold_name(std::string_view name) {
  std::string out;
  fold_name_into(name, out);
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
