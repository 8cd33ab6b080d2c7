// One layout of reports/sales over one open alias: to a PDF file when one is
// named, else to the printer of a slot of the printer list (system "QEL"),
// through the printer dialog when the slot has none (slot 0: always the
// dialog). The current folder found is put back afterwards.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// True when the printout went out (printed, or the PDF written); false when
// the dialog was cancelled or the layout could not be rendered.
bool output_layout(Context& cx, const std::string& layout, const std::string& alias, int slot,
                   const std::filesystem::path& pdf = {});

}  // namespace qel::sales
