#include "platform/store/os/file_bytes.h"

#include <fstream>
#include <string>
#include <system_error>

namespace qel::store {

bool file_holds(const std::filesystem::path& p, std::string_view bytes) {
  std::error_code ec;
  if (std::filesystem::file_size(p, ec) != bytes.size() || ec) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::string block(size_t{64} << 10, '\0');
  size_t at = 0;
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    if (got > bytes.size() - at || bytes.compare(at, got, block.data(), got) != 0) return false;
    at += got;
  }
  return in.eof() && at == bytes.size();
}

}  // namespace qel::store
