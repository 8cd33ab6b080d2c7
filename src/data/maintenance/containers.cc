#include <fstream>

#include "data/files.h"
#include "data/maintenance/check_sys.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/dbc.h"

namespace qel::data {

namespace {

// Byte 28 of a table header: its flags; 0x01 marks a structural index.
bool has_index_flag(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  char h[32] = {};
  return f.read(h, sizeof h) && (static_cast<unsigned char>(h[28]) & 0x01) != 0;
}

}  // namespace

bool container_complete(Context& cx, const std::string& base) {
  if (!data_file_exists(cx, base + ".DBC") || !data_file_exists(cx, base + ".DCT")) return false;
  return !has_index_flag(data_file(cx, base + ".DBC")) || data_file_exists(cx, base + ".DCX");
}

}  // namespace qel::data
