// The substitutes register ZAMIEN as its window zamien works it: the entry
// fields of one pair, filled from a register row or from what is typed,
// the add of a one-way ("1") or two-way ("2") pair, and the searches by
// either code. Every change of ZAMIEN here is made under its file lock,
// so the duplicate test and the append are one step for other stations.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

struct PairEntry {
  double indeks = 0;
  std::string kod_prod, nazwa;
  double indeks_z = 0;
  std::string kod_prod_z, nazwa_z;
  std::string kod_zam1;
  std::string kind = "1";
  double dostawca = 0;
  double cenaz = 0;
};

enum class AddResult { Added, Duplicate, Failed };

// The entry fields from the register's current row (the names from the
// cards found by index, else by code); CN keeps its record.
PairEntry entry_from_row(Context& cx);

// The item of the window's opening: by index when not 0, else by code.
void fill_item(Context& cx, double ind, const std::string& kdp, PairEntry& e);

// Typing into an entry field: the card found gives the other fields;
// nothing changes when none is found.
void typed_index(Context& cx, PairEntry& e, bool substitute);
void typed_code(Context& cx, PairEntry& e, bool substitute);

// "dopisz": refused as Duplicate when the pair (codes in capitals) is there;
// kind "2" adds the other direction too. The register stands on the first
// new row, else where it stood.
AddResult add_pair(Context& cx, PairEntry e);

// A search field: tag 1 by the first code, tag 2 by the substitute code; the
// register stays in that tag and goes back to its row when nothing begins
// with the text. True when found.
bool search_register(Context& cx, const std::string& text, int tag);

// Stands the register (tag 1) on the first pair of `code`, else on its first row.
void stand_on_code(Context& cx, const std::string& code);

// The question of "usuń wpis" for the current row; "" past the last row.
std::string delete_question(Context& cx);

}  // namespace qel::catalogue
