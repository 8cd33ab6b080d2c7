// The captions of the foreign-language supplier-order printout and the ten
// digit syllables of an amount written digit by digit (DR_ZAM.MEM, dr_zam_*).
#pragma once
#include <span>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::orders {

struct PrintText {
  const char* name;   // the dr_zam_* variable
  const char* label;  // its caption in the window
};

// The 35 texts in the window's order.
std::span<const PrintText> print_texts();

// The values in force, in print_texts() order.
std::vector<std::string> current_print_texts(Context& cx);
// The values set in force and DR_ZAM.MEM written whole; false when the
// file could not be written (reported by the store).
bool save_print_texts(Context& cx, const std::vector<std::string>& values);

}  // namespace qel::orders
