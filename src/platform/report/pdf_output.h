// A rendered report saved as PDF. The file appears whole or not at all
// (written beside its name, then renamed); fonts are embedded and the
// text stays searchable.
#pragma once
#include <filesystem>

#include "platform/core/error.h"
#include "platform/report/document.h"

class QPageLayout;

namespace qel::report {

bool write_pdf(const Document& doc, const std::filesystem::path& file, ErrorSink& errors);

// The paper of a document, without margins (the layout keeps its own).
QPageLayout page_layout(const Document& doc);

}  // namespace qel::report
