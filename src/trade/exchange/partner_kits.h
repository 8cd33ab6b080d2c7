// Partner kit files *.csz of the order-import folder: assembly kits (type
// "K") defined by the contract partner become kit components (ZESTAWY) and
// kit-marked goods cards. An existing definition is never changed.
//
// Safe form: each file is checked whole where it lies (import_check.h, then
// every row: at most five values, kit and component indexes above 0, numbers
// that fit); a file that does not pass is left as it is, named with its
// first bad line in the closing message, and nothing of it is used. A file
// that passes is claimed (renamed aside) before it is read. Components are added under the kit
// table's lock after looking again, so two stations never define one kit twice.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/text/import_check.h"
#include "trade/trade_env.h"

namespace qel::trade {

struct PartnerKitRow {
  double kit = 0, part = 0, qty = 0, group = 0;
  size_t place = 0;  // reading order over all files
};
// The rows of one file's bytes (Windows-1250); nullopt when one does not pass.
std::optional<std::vector<PartnerKitRow>> parse_kit_file(const std::string& bytes);
// The same rows, or none and the first row that does not pass in `damage`.
std::vector<PartnerKitRow> partner_kit_rows(const std::string& bytes, std::optional<text::Damage>& damage);

void check_zest_KEB(Context& cx, const std::string& folder);

}  // namespace qel::trade
