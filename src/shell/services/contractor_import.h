// The contractor file import `imp_kov`, run by every contractor picker
// before it lists anything: each file waiting in the exchange folder
// frst_pthi creates or updates the customer card (alias ODB, tag 1 the code)
// with its code, and is then marked as read by the last character of its
// name becoming "$" (ABC.KOV becomes ABC.KO$). A file without a usable code
// is marked all the same; a damaged file (one that cannot be read whole)
// writes nothing and keeps its name, as does a file whose card could not be
// written, so the next import tries it again. The import writes only the
// card fields the file gives; every other field of a card keeps its value.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::shell::services {

inline constexpr const char* kImportMessage =
    "C Z E K A J . . . trwa aktualizacja danych o kontrahentach - ";

// What one reader did with its file.
enum class ImportOutcome {
  Written,  // the card was written: mark the file
  Nothing,  // no usable code (or another XML type): mark the file
  Kept,     // damaged, unreadable or not written: leave the file as it is
};

// czyt_kov(plk) and czyt_kox(plk): read the file into the work cursor KOV
// (which stays open and selected) and write its card to ODB.
ImportOutcome czyt_kov(Context& cx, const std::filesystem::path& plk);
ImportOutcome czyt_kox(Context& cx, const std::filesystem::path& plk);

// The name a read file gets: its last character replaced by "$".
std::filesystem::path read_name(const std::filesystem::path& file);

// imp_kov(): every *.KOV, then every XML file of the folder whose name
// before the extension has at most five characters (only those of exactly
// five are read), in name order, each announced by the waiting message.
void imp_kov(Context& cx);

}  // namespace qel::shell::services
