#include "platform/expr/text_compare.h"

#include <algorithm>
#include <string>

#include "platform/text/codepage.h"

namespace qel::expr {

namespace {

bool ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int compare_bytes(std::string_view a, std::string_view b, TextMatch m) {
  if (m == TextMatch::Exact) {
    int c = a.compare(b);  // char_traits<char> compares as unsigned char
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  size_t n = m == TextMatch::Prefix ? b.size() : std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

}  // namespace

int compare_text(std::string_view a, std::string_view b, TextMatch m) {
  // ASCII orders the same in UTF-8 and Windows-1250; only other text needs converting.
  if (ascii(a) && ascii(b)) return compare_bytes(a, b, m);
  std::string ka = text::from_utf8(a, text::CodePage::Win1250);
  std::string kb = text::from_utf8(b, text::CodePage::Win1250);
  int c = compare_bytes(ka, kb, m);
  // Two characters the code page lacks both become '?': `==` must still tell them apart.
  if (c == 0 && m == TextMatch::Exact && a != b) return compare_bytes(a, b, m);
  return c;
}

}  // namespace qel::expr
