// Character-count helpers: positions count UTF-8 characters as utf8::decode
// splits them, so malformed bytes are cut like any other character.
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

namespace qel::text {

size_t length(std::string_view s) {
  size_t n = 0, pos = 0;
  while (pos < s.size()) {
    if (s.size() - pos >= 8 && utf8::ascii8(s.data() + pos)) {
      pos += 8;
      n += 8;
      continue;
    }
    pos = utf8::next(s, pos);
    ++n;
  }
  return n;
}

std::string left(std::string_view s, size_t n) {
  return std::string(s.substr(0, utf8::offset_of(s, n)));
}

std::string right(std::string_view s, size_t n) {
  const size_t len = length(s);
  if (n >= len) return std::string(s);
  return std::string(s.substr(utf8::offset_of(s, len - n)));
}

std::string substr(std::string_view s, size_t start, size_t n) {
  const size_t from = utf8::offset_of(s, start);
  const std::string_view rest = s.substr(from);
  return std::string(rest.substr(0, utf8::offset_of(rest, n)));
}

std::string pad_right(std::string_view s, size_t width, char fill) {
  const size_t cut = utf8::offset_of(s, width);
  const size_t len = length(s.substr(0, cut));
  std::string out(s.substr(0, cut));
  out.append(width - len, fill);
  return out;
}

std::string pad_left(std::string_view s, size_t width, char fill) {
  const size_t cut = utf8::offset_of(s, width);
  const size_t len = length(s.substr(0, cut));
  std::string out(width - len, fill);
  out.append(s.substr(0, cut));
  return out;
}

std::string ltrim(std::string_view s) {
  const size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
  const size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i + 1));
}

std::string_view alltrim_view(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string alltrim(std::string_view s) {
  return std::string(alltrim_view(s));
}

}  // namespace qel::text
