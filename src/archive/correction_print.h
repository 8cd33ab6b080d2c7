// The print of a correction from the document view: each line with its old
// and new values, the totals of the change, two copies of fakt_kdr (a sales
// correction) or dok_dpzk (a purchase correction) in one job. The print's
// values are its own (print_scope.h).
#pragma once
#include <filesystem>
#include <functional>

#include "archive/view_detail.h"

namespace qel {
class Context;
}

namespace qel::archive {

class DocumentView;

// Mode 1 a duplicate, 2 an original; to `pdf` when given, else to the
// printer chosen. `check` (tests) sees the values as the layouts read them.
bool print_correction(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                      const std::filesystem::path& pdf = {},
                      const std::function<void()>& check = {});

}  // namespace qel::archive
