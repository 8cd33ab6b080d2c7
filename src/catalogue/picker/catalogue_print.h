// Printouts of the catalogue's windows from the layouts in
// reports/catalogue: the rows of an alias rendered by the report engine,
// to the printer, the preview or the PDF file chosen in the printer dialog.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

// The folder of the catalogue's layouts; empty when none holds `layout`.
std::filesystem::path catalogue_layouts(const Context& cx, const std::string& layout);

// False when nothing was printed (cancelled, no layout, a print error).
bool print_layout(Context& cx, const std::string& layout, const std::string& alias);
bool print_layout_pdf(Context& cx, const std::string& layout, const std::string& alias,
                      const std::filesystem::path& file);

}  // namespace qel::catalogue
