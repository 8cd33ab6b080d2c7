// The technology card of a production order: the components of a product
// from the kit table (alias ZS), with their goods data (alias CNZ), written
// into the caller's work table K_TCH, each with an EAN-13 picture of the
// component's internal code ("9999" and the index in 8 digits, completed by
// its check digit).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// The 12-digit internal code of a component index.
std::string internal_code(double index);

// Where the card's picture of a code is written: doks\tmp_<code>_<process>.jpg
// under the data folder. The process number keeps workstations (and program
// instances) that print the card of one product at once apart.
std::filesystem::path card_picture_path(const Context& cx, std::string_view code);

// def_k_tch(index, quantity, mode): nothing when K_TCH is not open; else one
// K_TCH row per component row of the product in ZS (component-index order),
// and with mode "YES" the code, bar pattern and picture file of every row.
// The caller's work area is selected again.
void def_k_tch(Context& cx, double index, double quantity, std::string_view mode = "YES");

}  // namespace qel::shell::lib
