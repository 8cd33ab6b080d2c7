// The main window's incremental search (p_seek): a text sought in turn in the
// goods tags of CN, producer code, supplier's code, index, info_1, info_2,
// name and substitute code, until one step finds it. Position 24 of
// std_param "4" puts the index first and the producer code third.
//
// An eight-digit text is sought as that index first and only then, its
// last digit taken as a check digit, as the seven-digit one (the picker's
// rule): an eight-digit index stays findable by its own number.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::catalogue {

// The tags of CN, by number.
enum CnTag {
  kTagIndex = 1,
  kTagCode = 2,
  kTagInfo1 = 3,
  kTagName = 4,
  kTagSubstitute = 5,
  kTagSupplierCode = 6,
  kTagInfo2 = 7,
  kTagKits = 8,
};

// Every character 0-9 (an empty text too).
bool digits_only(std::string_view t);

// The index keys the index step seeks, in turn: one, or two for an
// eight-digit text whose first seven digits are not all 0.
std::string index_key(std::string_view t);
std::string check_digit_key(std::string_view t);

struct SeekResult {
  bool found = false;
  int tag = 0;  // the tag CN is left in
};

// Runs the cascade on CN. Found: CN stands on the item in the finding tag.
// Not found: the item current before stays current (none when CN was at its
// end) and CN is left in the last step's tag.
SeekResult p_seek(Context& cx, std::string_view text);

}  // namespace qel::catalogue
