#include "platform/store/cdx/index_errors.h"

namespace qel::cdx {

std::string index_message(int number, const std::filesystem::path& file) {
  const std::string f = "'" + file.string() + "'";
  switch (number) {
    case err::kIndexMismatch:
      return "Indeks " + f + " nie odpowiada tabeli.";
    case err::kTableDamaged:
      return "Plik indeksu " + f + " jest uszkodzony.";
    case err::kTagNotFound:
      return "Nie znaleziono znacznika indeksu w pliku " + f + ".";
    case err::kTableLocked:
      return "Indeks " + f + " jest zablokowany przez inne stanowisko.";
    case err::kFileNotFound:
      return "Plik " + f + " nie istnieje.";
    case err::kAccessDenied:
      return "Odmowa dostępu do pliku " + f + ".";
    case err::kReadOnly:
      return "Plik " + f + " jest tylko do odczytu.";
    case err::kCannotCreate:
      return "Nie można utworzyć pliku " + f + ".";
    case err::kReadError:
      return "Błąd odczytu pliku " + f + ".";
    case err::kWriteError:
      return "Błąd zapisu pliku " + f + ".";
    default:
      return error_text(number) + " (" + f + ")";
  }
}

bool report(ErrorSink& errors, int number, const std::filesystem::path& file,
            const std::string& operation) {
  errors.raise(number, index_message(number, file), operation, "qel::cdx");
  return false;
}

}  // namespace qel::cdx
