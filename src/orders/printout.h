// The supplier order's printout: the lines of the window's copy RZMP_D go
// into the item buffer and into the print cursor DOK_DR (its tag dr1 as
// std_param position 2 asks), the header and supplier into the named values
// the layouts read, and one of the layouts zam_d (złoty), zam_drkl (another
// currency or mixed), zam_del (partner files "E", "T") or zam_dqv (the
// client firm's purchase mode) is rendered to the printer chosen or to PDF.
//
// The store has no relations: the layouts reach the goods card of a row
// through rej_tow(indeks, ...) and the grouping field DOK_DR.grupa.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::orders {

// Fills the buffer, DOK_DR and the named values for the header under the
// ZMA_D pointer, the supplier `ktr` and the detail's priority `zz_typ`.
// The layout's name ("zam_d" …), empty when there is nothing to print.
std::string prepare_order_print(Context& cx, double ktr, const std::string& zz_typ);

std::filesystem::path order_layouts(const Context& cx);
std::optional<report::Document> order_document(Context& cx, const std::string& layout);

// To the printer the user chooses (nothing on the screen).
bool print_order(Context& cx, double ktr, const std::string& zz_typ);
bool print_order_pdf(Context& cx, double ktr, const std::string& zz_typ,
                     const std::filesystem::path& file);

}  // namespace qel::orders
