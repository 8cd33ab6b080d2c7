// imp_ktr's work: contractors taken over from <folder>\ODBIORCY.DBF or
// DOSTAWCY.DBF (code page 852), new codes only. A new record gets its code,
// short name, four name lines and tax number, and its normalised tax
// number, so that the search by tax number finds it at once. Source codes
// outside 1-999999 are skipped.
#pragma once
#include <string>

#include "contractors/records/kind.h"

namespace qel {
class Context;
}

namespace qel::contractors {

enum class Imported { Done, NoFile, NotOpened };
// With its messages; `added` counts the records appended.
Imported import_contractors(Context& cx, Kind k, const std::string& folder, int* added = nullptr);
const char* import_file_name(Kind k);  // ODBIORCY / DOSTAWCY

}  // namespace qel::contractors
