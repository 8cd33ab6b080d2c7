// One run of a library layout (reports/legacy/<name>.xml) over an alias,
// the rows a FOR condition passes when given: to a PDF file when named, else
// to the printer the user picks; the data folder is current again after.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::legacy {

bool run_legacy_layout(Context& cx, const std::string& name, const std::string& alias,
                       const std::string& for_condition, const std::filesystem::path& pdf);

}  // namespace qel::legacy
