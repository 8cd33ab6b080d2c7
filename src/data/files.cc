#include "data/files.h"

#include <string>

#include "platform/core/context.h"
#include "platform/store/paths.h"

namespace qel::data {

std::filesystem::path data_file(const Context& cx, std::string_view name) {
  return store::find_case_insensitive(store::native_path(cx.data_dir(), std::string(name)));
}

bool data_file_exists(const Context& cx, std::string_view name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::exists(data_file(cx, name), ec);
}

}  // namespace qel::data
