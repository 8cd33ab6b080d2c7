#include "platform/core/error.h"

namespace qel {

ErrorAction ErrorSink::raise(int number, std::string message, std::string statement,
                             std::string procedure, int line) {
  if (message.empty()) message = error_text(number);
  last_ = ErrorEvent{number, std::move(message), std::move(statement), std::move(procedure), line};
  ++count_;
  if (holds_ > 0) {
    if (handler_ && depth_ == 0) held_.push_back(last_);
    return ErrorAction::Continue;
  }
  return hand_over(last_);
}

ErrorAction ErrorSink::hand_over(const ErrorEvent& e) {
  // A handler that itself fails must not recurse without end.
  if (!handler_ || depth_ > 0) return ErrorAction::Continue;
  ++depth_;
  ErrorAction a = handler_(e);
  --depth_;
  return a;
}

ErrorSink::Hold::~Hold() {
  if (--s_.holds_ > 0) return;
  std::vector<ErrorEvent> held;
  held.swap(s_.held_);
  for (const ErrorEvent& e : held) s_.hand_over(e);
}

std::string error_text(int number) {
  // clang-format off
  switch (number) {
    case err::kFileNotFound: return "Plik nie istnieje.";
    case err::kFileInUse: return "Plik jest używany.";
    case err::kEndOfFile: return "Napotkano koniec pliku.";
    case err::kRecordOutOfRange: return "Numer rekordu poza zakresem.";
    case err::kDataTypeMismatch: return "Niezgodność typów danych.";
    case err::kSyntax: return "Błąd składni.";
    case err::kBadArgument: return "Nieprawidłowa wartość, typ lub liczba argumentów funkcji.";
    case err::kVariableNotFound: return "Nie znaleziono zmiennej.";
    case err::kAliasNotFound: return "Nie znaleziono aliasu.";
    case err::kNotATable: return "Plik nie jest tabelą.";
    case err::kBadWorkArea: return "Nieprawidłowy numer obszaru roboczego.";
    case err::kUnknownCommand: return "Nierozpoznane polecenie.";
    case err::kAliasInUse: return "Alias jest już używany.";
    case err::kNoOrder: return "Tabela nie ma ustawionego porządku indeksu.";
    case err::kUnknownPhrase: return "Polecenie zawiera nierozpoznaną frazę lub słowo kluczowe.";
    case err::kBeginningOfFile: return "Napotkano początek pliku.";
    case err::kNumericOverflow: return "Przepełnienie liczby.";
    case err::kMemoInvalid: return "Brak pliku memo lub plik memo jest nieprawidłowy.";
    case err::kFieldNotFound: return "Nie znaleziono pola.";
    case err::kMemFileInvalid: return "Plik zmiennych pamięciowych jest nieprawidłowy.";
    case err::kNoTable: return "W bieżącym obszarze roboczym nie jest otwarta żadna tabela.";
    case err::kTableLocked: return "Plik jest używany przez innego użytkownika.";
    case err::kRecordLocked: return "Rekord jest używany przez innego użytkownika.";
    case err::kIndexMismatch: return "Indeks nie odpowiada tabeli.";
    case err::kInvalidPath: return "Nieprawidłowa ścieżka lub nazwa pliku.";
    case err::kUnknownFunction: return "Nieznana funkcja lub procedura.";
    case err::kCannotCreate: return "Nie można utworzyć pliku.";
    case err::kReadError: return "Błąd odczytu pliku.";
    case err::kWriteError: return "Błąd zapisu pliku.";
    case err::kMissingOperand: return "Brak operandu.";
    case err::kDivisionByZero: return "Dzielenie przez zero.";
    case err::kFileExists: return "Nie można utworzyć pliku.";
    case err::kSpreadsheetFormat: return "Plik arkusza ma nieprawidłowy format.";
    case err::kTagNotFound: return "Nie znaleziono znacznika indeksu.";
    case err::kAccessDenied: return "Odmowa dostępu do pliku.";
    case err::kStructuralIndexMissing: return "Nie znaleziono strukturalnego pliku indeksu.";
    case err::kReadOnly: return "Plik jest tylko do odczytu.";
    case err::kMailClient: return "Nie można uruchomić programu pocztowego.";
    case err::kTableDamaged: return "Tabela jest uszkodzona.";
    default: return "Błąd nr " + std::to_string(number) + ".";
  }
  // clang-format on
}

}  // namespace qel
