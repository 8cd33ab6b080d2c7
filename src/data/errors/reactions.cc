#include "data/errors/reactions.h"

namespace qel::data {

namespace {

using enum When;
using enum Effect;

constexpr Reaction kReactions[] = {
    {1, Always, RepThis},
    {3, GlobErrOn, ReportBox, "A form cannot simultaneously be open in design mode and running."},
    {3, GlobErrOff, Nothing},
    {24, Always, AliasClash, "Błąd wywołania - zgłoś autorowi (",
     "Sugeruję ponowne uruchomienie programu...", 4},
    {39, GlobErrOn, Nothing},
    {41, Always, RepThis},
    {108, Always, LockedMessage, "Niestety nie udało się, spróbuj ponownie za kilka sekund...",
     "Przykro mi...", 4},
    {109, Always, WasErr},
    {114, Always, WasErr},
    {202, GlobErrOn, Nothing},
    {1231, Always, MissingOperand, "Error: 1231 > "},
    {1426, Always, Message,
     "Nie mogę utworzyć pliku, prawdopodobnie już istnieje i nie jest dostępny...",
     "Są problemy...", 4},
    {1429, Always, Nothing},
    {1522, Always, RepThis},
    {1550, Always, RepThis},
    {1552, Always, RepThis},
    {1558, GlobErrOn, Nothing},
    {1561, GlobErrOn, RepThis},
    {1661, GlobErrOn, Message, "Plik XLS ma błędny format - nie można go wczytać...",
     "Nic z tego...", 4},
    {1683, Always, Nothing},
    {1705, Always, AccessNotice, "Nie mogę otworzyć tabeli: [", {}, 1},
    {1707, Always, WasErr},
    {1718, Always, ReadOnlyBox,
     "Jeden z plików jest 'tylko do odczytu'\nUpewnij się, czy masz pełny dostęp do plików."},
    {1723, Always, MailFailed},
    {1733, Always, WasErr},
    {1881, Always, WasErr},
    {1924, Always, WasErr},
    {1929, Always, Nothing},
    {1951, Always, Nothing},
    {1976, GlobErrOn, RepThis},
    {2066, GlobErrOn, RepThis},
    {2091, Always, Repair, "Teraz program zostanie zamknięty - uruchom go ponownie...",
     "Zamykanie po awarii...", 4},
    {3833, Always, Message, "Drobny błąd ale chyba bez znaczenia...", "Są problemy...", 4},
    {4277, Always, Nothing},
};

}  // namespace

std::span<const Reaction> reactions() {
  return kReactions;
}

Reaction reaction_for(int number, bool glob_err) {
  for (const Reaction& r : kReactions) {
    if (r.number != number) continue;
    if (r.when == Always || (r.when == GlobErrOn) == glob_err) return r;
  }
  return {number, Always, Fatal};
}

}  // namespace qel::data
