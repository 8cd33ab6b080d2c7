#include "platform/store/cdx/index_errors.h"

#include "platform/store/os/file_errors.h"

namespace qel::cdx {

std::string index_message(int number, const std::filesystem::path& file) {
  const std::string f = store::quoted_file(file);
  switch (number) {
    case err::kIndexMismatch:
      return "Indeks " + f + " nie odpowiada tabeli.";
    case err::kTableDamaged:
      return "Plik indeksu " + f + " jest uszkodzony.";
    case err::kTagNotFound:
      return "Nie znaleziono znacznika indeksu w pliku " + f + ".";
    case err::kTableLocked:
      return "Indeks " + f + " jest zablokowany przez inne stanowisko.";
    default:
      return store::file_message(number, file);
  }
}

bool report(ErrorSink& errors, int number, const std::filesystem::path& file,
            const std::string& operation) {
  errors.raise(number, index_message(number, file), operation, "qel::cdx");
  return false;
}

}  // namespace qel::cdx
