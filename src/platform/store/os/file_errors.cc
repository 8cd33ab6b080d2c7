#include "platform/store/os/file_errors.h"

#include "platform/core/error.h"

namespace qel::store {

std::string quoted_file(const std::filesystem::path& file) {
  return "'" + file.string() + "'";
}

std::string file_message(int number, const std::filesystem::path& file) {
  const std::string f = quoted_file(file);
  // clang-format off
  switch (number) {
    case err::kFileNotFound: return "Plik " + f + " nie istnieje.";
    case err::kAccessDenied: return "Odmowa dostępu do pliku " + f + ".";
    case err::kReadOnly: return "Plik " + f + " jest tylko do odczytu.";
    case err::kCannotCreate: return "Nie można utworzyć pliku " + f + ".";
    case err::kReadError: return "Błąd odczytu pliku " + f + ".";
    case err::kWriteError: return "Błąd zapisu pliku " + f + ".";
    default: return error_text(number) + " (" + f + ")";
  }
  // clang-format on
}

}  // namespace qel::store
