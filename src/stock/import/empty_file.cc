/*
 * Recognises a list with nothing in it, by its bytes or by its size alone, and answers both with
 * the same damage.
 */
#include "stock/import/empty_file.h"

namespace qel::stock {

namespace {

text::Damage empty() {
  return {0, "plik jest pusty"};
}

}  // namespace

std::optional<text::Damage> empty_list(std::string_view bytes) {
  if (bytes.find_first_not_of(" \t\r\n\x1a") != std::string_view::npos) return std::nullopt;
  return empty();
}

std::optional<text::Damage> empty_file(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // A size that cannot be read does not count as empty.
  if (ec || size > 0) return std::nullopt;
  return empty();
}

}  // namespace qel::stock
