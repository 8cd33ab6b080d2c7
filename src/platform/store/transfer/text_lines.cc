#include "platform/store/transfer/text_lines.h"

namespace qel::transfer {

void for_each_line(std::string_view bytes, const std::function<bool(std::string_view)>& line) {
  size_t end = bytes.find('\x1A');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  // One pass over the bytes: a search for either end byte in the standard
  // library calls memchr for each byte.
  const char* p = bytes.data();
  const char* const end_of = p + bytes.size();
  while (p < end_of) {
    const char* q = p;
    while (q < end_of && *q != '\n' && *q != '\r') ++q;
    if (q == end_of) {
      line(std::string_view(p, static_cast<size_t>(q - p)));
      return;
    }
    if (!line(std::string_view(p, static_cast<size_t>(q - p)))) return;
    p = q + 1;
    if (*q == '\r' && p < end_of && *p == '\n') ++p;
  }
}

}  // namespace qel::transfer
