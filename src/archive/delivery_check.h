// "weryfikacja dost.": the quantities a data collector counted on arrival
// (its count file, by the path map) against the lines of the purchase
// receipt shown in the archive (T_OBR), in the work set C_TMP, printed as
// the delivery completion list pz_stan.
#pragma once
#include <filesystem>

namespace qel {
class Context;
}

namespace qel::archive {

// The count file of czyt_pth and czyt_plk.
std::filesystem::path delivery_count_file(Context& cx);
// Steps up to the comparison: C_TMP filled; false when the check ended.
bool compare_delivery(Context& cx);
// The whole check; the list to the printer chosen, or to `pdf` when given.
bool check_delivery(Context& cx, const std::filesystem::path& pdf = {});
// The folder of the archive's layouts.
std::filesystem::path archive_layouts(const Context& cx);

}  // namespace qel::archive
