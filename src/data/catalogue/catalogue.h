// The table structure catalogue `def_baza`: for a table name the fields of
// its structure in record order. Names select an entry by exact equality, or
// by the family patterns of the entries (every name beginning with "BUF";
// seven-character names beginning with "DOK_P"; GRUPA_1 to GRUPA_9; ZAMOW and
// names beginning with "ZAM_W", "ZAM_O", "ZAM_D"); the first entry that
// matches, in catalogue order, is the one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue/structures/structures.h"
#include "platform/store/field.h"

namespace qel::data {

inline constexpr int kStructureSlots = 200;

// Every entry of the catalogue, in catalogue order.
const std::vector<StructureEntry>& catalogue();

// The entry serving `name` (upper case); nullptr when none does.
const StructureEntry* find_structure(std::string_view name);

// The field lines of an entry, one text per field.
std::vector<std::string> field_lines(const StructureEntry& e);

// def_baza(zbior, strct): `strct` is the caller's list of 200 slots, each a
// single blank before the call (it is grown to 200 when shorter). The entry's
// lines go to the first slots; the result is the number of slots before the
// first one whose text begins with a blank (200 when all are filled). An
// unknown name leaves the list untouched and gives 0.
int def_baza(std::string_view zbior, std::vector<std::string>& strct);

// The structure parsed into field descriptors; empty for an unknown name.
store::Structure structure_of(std::string_view name);

// Does `name` fit the pattern ("*" any rest, "?" one character)?
bool name_matches(std::string_view pattern, std::string_view name);

}  // namespace qel::data
