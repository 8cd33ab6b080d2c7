// The consent form of one contact person: layouts dr_rodo (variants S and
// Z) and dr_rodo2 (variant F) of reports/contractors, printed for the one
// contact record from the rod_* variables (contacts.h fills them). The
// current folder and work area are the caller's again afterwards.
#pragma once
#include <filesystem>
#include <optional>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::contractors {

std::filesystem::path contractors_layouts(const Context& cx);
std::optional<report::Document> consent_document(Context& cx, char variant, double rekord);
bool consent_pdf(Context& cx, char variant, double rekord, const std::filesystem::path& file);
// To the printer the user picks in the print dialog.
bool consent_print(Context& cx, char variant, double rekord);

}  // namespace qel::contractors
