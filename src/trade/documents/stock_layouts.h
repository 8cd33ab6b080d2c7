// Where the layouts of the stock documents' prints are found.
#pragma once
#include <filesystem>

namespace qel {
class Context;
}

namespace qel::trade {

// The folder of the stock layouts: qel_reports_dir/stock when set, else
// beside the program, else the source tree's reports/stock.
std::filesystem::path stock_layouts(const Context& cx);

}  // namespace qel::trade
