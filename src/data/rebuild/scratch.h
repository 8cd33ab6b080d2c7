// The scratch tables of the rebuild in the data folder: TMP_S, one row per
// field of the structure being verified (field_name C(10), field_type C(1),
// field_len N(3), field_dec N(3)), and AKUKU, the work table made from it
// that receives converted records. Both names are reserved.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/store/field.h"

namespace qel {
class Context;
}

namespace qel::data {

// Writes TMP_S from the field texts and gives the structure read back from
// it; nullopt when TMP_S cannot be written.
std::optional<store::Structure> write_tmp_s(Context& cx, const std::vector<std::string>& lines);
void erase_tmp_s(Context& cx);

}  // namespace qel::data
