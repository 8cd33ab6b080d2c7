// A plain text printout (the lines a text job sent to a printer) as a
// rendered document, so that the preview and a PDF file can take it as
// they take a layout's printout: monospaced lines on A4 pages.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/document.h"

namespace qel::report {

Document text_document(const std::vector<std::string>& lines, std::string title);

// The lines of a text job's UTF-8 text: CR LF or LF ends a line, a form
// feed a page (kept as an empty line), other control characters and the
// printer's escape sequences (ESC and the character after it) are left out.
std::vector<std::string> text_lines(std::string_view text);

}  // namespace qel::report
