// Small steps over a picker's table shared by the suite's pickers: seeking a
// tag, the codes a new record may take, the holder of a tax number, and the
// fields a sibling system's table may lack.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
}
namespace qel::store {
class Session;
}

namespace qel::contractors::suite {

// Makes tag `tag` the alias's order and seeks `key` there; false (the alias
// past its end) on a miss, and when the tag is missing (the order then
// stays as it was).
bool seek_tag(store::Session& s, const char* alias, int tag, const Value& key);

// A code as tag 1 holds it: six characters, right-aligned.
std::string code_key(double code);

// The first code from `start` (at least 1) to 999999 that no record holds,
// records marked deleted included; 0 when every one is taken. The alias
// keeps its record and order.
double first_free_code(store::Session& s, const char* alias, double start);

// The larger of the last code in code order and the number of records
// (deleted ones included), plus 1. The alias keeps its record and order.
double code_after_last(store::Session& s, const char* alias);

// The code of a record other than `except` whose normalised tax number is
// that of `nip` (tag `tag`, keyed by nip_0 first); 0 when there is none.
double nip_holder(store::Session& s, const char* alias, std::string_view nip, double except = 0,
                  int tag = 6);

// A field's text or number; blank when the table has no such field.
std::string text_of(store::Session& s, const char* alias, const char* field);
double number_of(store::Session& s, const char* alias, const char* field);

// Writes only the fields the table has (a sibling system's table may lack some).
bool replace_present(store::Session& s, const char* alias,
                     const std::vector<std::pair<std::string, Value>>& values);

}  // namespace qel::contractors::suite
