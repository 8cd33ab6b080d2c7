// Pieces of the printing of stock documents that the layouts and labels
// are built from.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::stock {

// The folder of the stock layouts (reports/stock).
std::filesystem::path stock_layouts(const Context& cx);
// glob_kat_op: "[0007]  -  name" of the document's category, and for an
// MM. the warehouse pair "    (03 > 12)"; empty for purchases.
std::string kat_op(Context& cx, const std::string& kind, double ktr, int from, int to);
// The label file's lines for the rows of DOK_DR (std_lab_typ, std_lab_etk).
std::string label_lines(Context& cx, const std::string& lab_typ, const std::string& etk);

}  // namespace qel::stock
