// Where an index key lies between the first and the last key of a tag, as
// a fraction, and the key at a fraction: a grid's guess of a row's place in
// a tag without counting keys. The bytes after the keys' common beginning
// are read as a number; keys spread unevenly give uneven guesses, which is
// all a scroll bar needs. Numeric and date keys (`numeric`) are placed by
// the value they stand for: their bytes grow with the exponent, not the value.
#pragma once
#include <string>
#include <string_view>

namespace qel::ui {

// 0 at `first`, 1 at `last` (either may be the greater: descending tags);
// held to 0..1. Equal ends give 0.
double key_fraction(std::string_view first, std::string_view last, std::string_view key,
                    bool numeric = false);
// A key at `fraction` between `first` and `last`, as long as the longer one.
std::string key_at_fraction(std::string_view first, std::string_view last, double fraction,
                            bool numeric = false);

}  // namespace qel::ui
