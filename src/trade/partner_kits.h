// Partner kit files *.csz of the order-import folder: assembly kits (type
// "K") defined by the contract partner become kit components (ZESTAWY) and
// kit-marked goods cards. An existing definition is never changed.
//
// Safe form: each file is claimed (renamed aside) before it is read; a file
// with a row that does not pass (five values: indexes, quantity, place,
// group) is put back under its name, named in the closing message, and
// nothing of it is used. Components are added under the kit table's lock
// after looking again, so two stations never define one kit twice.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "trade/trade_env.h"

namespace qel::trade {

struct KitRow {
  double kit = 0, part = 0, qty = 0, group = 0;
  size_t place = 0;  // reading order over all files
};
// The rows of one file's bytes (Windows-1250); nullopt when one does not pass.
std::optional<std::vector<KitRow>> parse_kit_file(const std::string& bytes);

void check_zest_KEB(Context& cx, const std::string& folder);

}  // namespace qel::trade
