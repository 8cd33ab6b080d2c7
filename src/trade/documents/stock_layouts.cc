/*
 * Has resource_folder find the folder, with dok_dr.xml as the mark of a right one.
 */
#include "trade/documents/stock_layouts.h"

#include <system_error>

#include "shell/lib/resources.h"

namespace qel::trade {

std::filesystem::path stock_layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "stock", [](const std::filesystem::path& t) {
             // With ec a failed check gives false instead of throwing.
             std::error_code ec;
             return std::filesystem::exists(t / "dok_dr.xml", ec);
           }});
}

}  // namespace qel::trade
