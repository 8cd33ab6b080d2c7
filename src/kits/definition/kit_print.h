// The printout of stored kit definitions, layout def_zest: the rows of ZS
// from the first in tag-1 order, of one kit or of all, each with the names
// of its kit and its component, through the print dialog.
#pragma once
#include <filesystem>
#include <optional>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::kits {

// The rendered printout; nullopt when ZS is not open or the layout is missing.
// glob_indeks is set to the kit; the current folder is kept.
std::optional<report::Document> render_kit_definition(Context& cx, double kit, bool all);

// To the printer chosen in the dialog (or its preview or PDF).
bool print_kit_definition(Context& cx, double kit, bool all);

}  // namespace qel::kits
