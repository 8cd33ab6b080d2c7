#include "platform/store/transfer/text_lines.h"

namespace qel::transfer {

void for_each_line(std::string_view bytes, const std::function<bool(std::string_view)>& line) {
  size_t end = bytes.find('\x1A');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t stop = bytes.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) {
      line(bytes.substr(pos));
      return;
    }
    if (!line(bytes.substr(pos, stop - pos))) return;
    pos = stop + 1;
    if (bytes[stop] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
}

}  // namespace qel::transfer
