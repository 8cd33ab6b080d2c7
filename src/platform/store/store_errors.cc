#include "platform/store/store_errors.h"

namespace qel::store {

std::string store_message(int number, const std::filesystem::path& file) {
  const std::string f = "'" + file.string() + "'";
  switch (number) {
    case err::kFileNotFound:
      return "Plik " + f + " nie istnieje.";
    case err::kFileInUse:
      return "Plik " + f + " jest używany.";
    case err::kNotATable:
      return "Plik " + f + " nie jest tabelą.";
    case err::kTableDamaged:
      return "Tabela " + f + " jest uszkodzona.";
    case err::kMemoInvalid:
      return "Brak pliku memo tabeli " + f + " lub plik jest nieprawidłowy.";
    case err::kAccessDenied:
      return "Odmowa dostępu do pliku " + f + ".";
    case err::kReadOnly:
      return "Plik " + f + " jest tylko do odczytu.";
    case err::kTableLocked:
      return "Tabela " + f + " jest zablokowana przez inne stanowisko.";
    case err::kRecordLocked:
      return "Rekord tabeli " + f + " jest zablokowany przez inne stanowisko.";
    case err::kFileExists:
      return "Nie mogę utworzyć pliku " + f + ".";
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
            const std::string& statement) {
  errors.raise(number, store_message(number, file), statement, "qel::store");
  return false;
}

}  // namespace qel::store
