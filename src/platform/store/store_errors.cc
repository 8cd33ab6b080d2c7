#include "platform/store/store_errors.h"

#include "platform/store/os/file_errors.h"

namespace qel::store {

std::string store_message(int number, const std::filesystem::path& file) {
  const std::string f = quoted_file(file);
  switch (number) {
    case err::kFileInUse:
      return "Plik " + f + " jest używany.";
    case err::kNotATable:
      return "Plik " + f + " nie jest tabelą.";
    case err::kTableDamaged:
      return "Tabela " + f + " jest uszkodzona.";
    case err::kMemoInvalid:
      return "Brak pliku memo tabeli " + f + " lub plik jest nieprawidłowy.";
    case err::kTableLocked:
      return "Tabela " + f + " jest zablokowana przez inne stanowisko.";
    case err::kRecordLocked:
      return "Rekord tabeli " + f + " jest zablokowany przez inne stanowisko.";
    case err::kFileExists:
      return "Nie mogę utworzyć pliku " + f + ".";
    default:
      return file_message(number, file);
  }
}

bool report(ErrorSink& errors, int number, const std::filesystem::path& file,
            const std::string& statement) {
  errors.raise(number, store_message(number, file), statement, "qel::store");
  return false;
}

}  // namespace qel::store
