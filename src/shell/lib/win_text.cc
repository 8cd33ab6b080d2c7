#include "shell/lib/win_text.h"

#include <array>

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

namespace qel::shell::lib {
namespace {

// The character of every byte, built once from the text module's page.
struct WinTable {
  std::array<char32_t, 256> chr{};
  WinTable() {
    for (int b = 0; b < 256; ++b) {
      std::string one(1, static_cast<char>(b));
      std::string u = text::to_utf8(one, text::CodePage::Win1250);
      size_t pos = 0;
      chr[static_cast<size_t>(b)] = text::utf8::decode(u, pos);
    }
  }
};

const WinTable& table() {
  static const WinTable t;
  return t;
}

}  // namespace

int win_code(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  const auto& t = table().chr;
  for (int b = 0x80; b < 256; ++b)
    if (t[static_cast<size_t>(b)] == c) return b;
  return -1;
}

std::string win_bytes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const int code = win_code(text::utf8::decode(utf8, pos));
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

std::string from_win_bytes(std::string_view bytes) {
  return text::to_utf8(bytes, text::CodePage::Win1250);
}

std::string win_char(int code) {
  if (code < 0 || code > 255) return {};
  return from_win_bytes(std::string(1, static_cast<char>(code)));
}

std::vector<std::string_view> chars(std::string_view utf8) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t next = text::utf8::next(utf8, pos);
    out.push_back(utf8.substr(pos, next - pos));
    pos = next;
  }
  return out;
}

}  // namespace qel::shell::lib
