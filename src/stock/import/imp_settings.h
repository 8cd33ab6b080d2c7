// The import settings imp_*: IMP.MEM of the data folder, then the warehouse's
// copy MAG_nn\IMP.MEM over it when that file exists.
#pragma once
#include <filesystem>

#include "platform/core/context.h"

namespace qel::stock {

std::filesystem::path imp_local_file(Context& cx, int warehouse);
// Restores both files in turn; true when the warehouse copy exists.
bool load_imp(Context& cx, int warehouse);
// Saves every imp_* variable to the warehouse copy (`local`) or, erasing that
// copy, to the data folder's file.
bool save_imp(Context& cx, int warehouse, bool local);

}  // namespace qel::stock
