#include "platform/text/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/text/codepage_tables.h"
#include "platform/text/utf8.h"

namespace qel::text {
namespace {

// How many bytes at the start are plain ASCII: eight a step, as keys and
// field texts are converted at every seek and read.
size_t ascii_prefix(std::string_view s) {
  const char* p = s.data();
  const size_t n = s.size();
  size_t pos = 0;
  for (; pos + 8 <= n; pos += 8) {
    uint64_t w;
    std::memcpy(&w, p + pos, 8);
    if (w & 0x8080808080808080ULL) break;  // the byte is found one at a time
  }
  while (pos < n && static_cast<unsigned char>(p[pos]) < 0x80) ++pos;
  return pos;
}

// Highest character any page holds (U+25A0, black square) bounds the reverse tables.
constexpr char32_t kReverseLimit = 0x2600;

// Character -> byte for one page; 0 means "not in the page" (NUL is ASCII).
struct Reverse {
  std::array<uint8_t, kReverseLimit> byte{};
  explicit Reverse(CodePage cp) {
    const char16_t* hi = detail::high_half(cp);
    for (int i = 0; i < 128; ++i) byte[hi[i]] = static_cast<uint8_t>(0x80 + i);
  }
};

const Reverse& reverse(CodePage cp) {
  static const Reverse win(CodePage::Win1250), cp852(CodePage::Cp852), maz(CodePage::Mazovia);
  switch (cp) {
    case CodePage::Cp852:
      return cp852;
    case CodePage::Mazovia:
      return maz;
    default:
      return win;
  }
}

// The 18 Polish letters and their plain forms.
constexpr char16_t kPolish[] = u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż";
constexpr char kPlain[] = "ACELNOSZZacelnoszz";

char plain_letter(char32_t c, char missing) {
  for (int i = 0; i < 18; ++i) {
    if (kPolish[i] == c) return kPlain[i];
  }
  return missing;
}

}  // namespace

std::string to_utf8(std::string_view bytes, CodePage cp) {
  std::string out;
  to_utf8_into(bytes, cp, out);
  return out;
}

void to_utf8_into(std::string_view bytes, CodePage cp, std::string& out) {
  // Plain ASCII, most of any field, is the same in every code page: taken as it stands.
  const size_t pos = ascii_prefix(bytes);
  out.assign(bytes.data(), pos);
  if (pos == bytes.size()) return;
  const char16_t* hi = detail::high_half(cp);
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes.substr(pos)) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      utf8::append(out, hi[b - 0x80]);
    }
  }
}

std::string from_utf8(std::string_view utf8, CodePage cp, char missing) {
  // Plain ASCII, most keys and names, is the same in every code page: taken as it stands.
  size_t pos = ascii_prefix(utf8);
  std::string out(utf8.substr(0, pos));
  if (pos == utf8.size()) return out;
  const Reverse& rev = reverse(cp);
  out.reserve(utf8.size());
  while (pos < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      out.push_back(utf8[pos++]);
      continue;
    }
    const char32_t c = utf8::decode(utf8, pos);
    if (cp == CodePage::Plain) {
      out.push_back(plain_letter(c, missing));
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      const uint8_t m = c < kReverseLimit ? rev.byte[c] : 0;
      out.push_back(m ? static_cast<char>(m) : missing);
    }
  }
  return out;
}

uint8_t dbf_mark(CodePage cp) {
  switch (cp) {
    case CodePage::Win1250:
      return 0xC8;
    case CodePage::Cp852:
      return 0x64;
    default:
      return 0;
  }
}

std::optional<CodePage> from_dbf_mark(uint8_t mark) {
  switch (mark) {
    case 0xC8:
      return CodePage::Win1250;
    case 0x64:
      return CodePage::Cp852;
    default:
      return std::nullopt;
  }
}

}  // namespace qel::text
