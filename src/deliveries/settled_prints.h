// The two prints of a settled delivery from its view: the internal invoice
// of an EU purchase (dok_drfw) and the ZW document (dok_dpzk). Each goes to
// the printer chosen in the print dialog, or to `pdf` when one is named;
// the named values a print sets are given back when it ends, so that a
// stock workstation open meanwhile keeps its own.
#pragma once
#include <filesystem>

namespace qel {
class Context;
}

namespace qel::deliveries {

class SettledView;

bool print_internal_invoice(Context& cx, const SettledView& v,
                            const std::filesystem::path& pdf = {});
bool print_zw_document(Context& cx, const SettledView& v, const std::filesystem::path& pdf = {});

}  // namespace qel::deliveries
