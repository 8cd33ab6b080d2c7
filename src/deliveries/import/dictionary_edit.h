// The entries of the import text dictionary as its window keeps them:
// listed in the table's order, appended with priority 0 (an equal entry is
// added all the same), deleted after the question.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::deliveries {

struct DictEntry {
  uint32_t rec = 0;
  std::string tekst_brd, tekst_pl;
};

std::vector<DictEntry> dictionary_entries(Context& cx);
// Appended when `tekst_brd` is not empty; written to disk at once.
bool add_dictionary_entry(Context& cx, const std::string& tekst_brd, const std::string& tekst_pl);
// Asks "Czy na pewno chcesz usunąć tę definicję?"; true when deleted.
bool delete_dictionary_entry(Context& cx, uint32_t rec);

}  // namespace qel::deliveries
