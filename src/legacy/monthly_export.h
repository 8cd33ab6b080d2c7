// The older invoicing's monthly export (rap_spr "YEM_S", rap_kos "YEM_Z"):
// every row of TPK, in the order it stands in, as rap_is's columns (kod,
// nazwa, mies_01 … mies_12 from strefa_01 …, plan_01 … plan_12), through a
// work table tmp_<login> in the data folder, to a free DBF table or an
// Excel 5 workbook in the target folder.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::legacy {

// "YEM_S" or "YEM_Z" and three digits of the time HH:MM:SS: the fifth
// character and the seventh and eighth (14:37:05 gives "YEM_S705").
std::string export_name(char kind, const DateTime& at);

enum class ExportFormat { Dbf = 1, Xls = 2 };

// The export, its messages included: the file written, or empty when nothing
// was (no access to rap_is, a folder that cannot be made, a file the user
// would not have replaced).
std::filesystem::path write_monthly_export(Context& cx, char kind, const std::string& folder,
                                           ExportFormat format);

}  // namespace qel::legacy
