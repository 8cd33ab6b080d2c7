// The kept proposal of a warehouse: MAG_nn\last_zam.DBF, a free table of the
// older format (version byte 3, no memo) with the proposal's fields, its two
// date-times held as C(14) YYYYMMDDhhmmss and restored when read back.
#pragma once
#include <filesystem>

namespace qel {
class Context;
}

namespace qel::orders {

std::filesystem::path kept_proposal_path(Context& cx);
bool kept_proposal_exists(Context& cx);
// Writes ZM_TMP over the kept file. An empty proposal keeps the file there
// is (closing a window before computing does not lose the last proposal).
bool keep_proposal(Context& cx);
// Empties ZM_TMP and fills it from the kept file; false when it is missing.
bool read_back_proposal(Context& cx);

}  // namespace qel::orders
