// The reprint of a registered stock document from the document view
// ("drukuj"): the view's rows copied into the print cursor DOK_DR in the
// order the settings give, the header values the stock layouts read, and
// one run of dok_drpz (a purchase receipt) or dok_dr to the printer chosen.
// The values belong to the print: a stock workstation's header in the same
// names is given back when it ends.
#pragma once
#include <filesystem>
#include <string>

#include "archive/view_detail.h"
#include "platform/report/layout.h"

namespace qel {
class Context;
}

namespace qel::archive {

class DocumentView;

// The folder of the stock layouts.
std::filesystem::path stock_layouts(const Context& cx);

// Mode 1 a duplicate, 2 an original; to `pdf` when given, else to the
// printer chosen. False when nothing was printed.
// Both copies of a printout (nr_kopi 1, 2) over `alias` in one job: to the
// PDF file when one is named, else to the printer the user picks.
bool print_two_copies(Context& cx, const report::Layout& layout, const std::string& alias,
                      const std::filesystem::path& pdf);

bool reprint_stock(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                   const std::filesystem::path& pdf = {});

// The reprint of a sales document: two copies of fakt_drk over DOK_DR in
// the order of position 3 of std_param, the header values from its sales
// header and the VAT footer of its lines.
bool reprint_sales(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                   const std::string& odbiera, const std::string& remarks,
                   const std::filesystem::path& pdf = {});

}  // namespace qel::archive
