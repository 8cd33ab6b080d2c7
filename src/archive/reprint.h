// The reprint of a registered stock document from the document view
// ("drukuj"): the view's rows copied into the print cursor DOK_DR in the
// order the settings give, the header values the stock layouts read (the
// entry's stored per-rate values and their VAT footer), and one run of
// dok_drpz (a purchase receipt), dok_dpzk (a cost correction) or dok_dr to
// the printer chosen; an EU purchase's internal invoice dok_drfw after it.
// The values belong to the print: a stock workstation's header in the same
// names is given back when it ends.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "archive/view_detail.h"
#include "platform/report/layout.h"
#include "shell/lib/vat_footer.h"
#include "trade/documents/print_scope.h"
#include "trade/documents/stock_layouts.h"

namespace qel {
class Context;
}
namespace qel::store {
class Session;
}

namespace qel::archive {

class DocumentView;

using trade::PrintScope;
using trade::stock_layouts;

// Mode 1 a duplicate, 2 an original; to `pdf` when given, else to the
// printer chosen. False when nothing was printed.
// Both copies of a printout (nr_kopi 1, 2) over `alias` in one job: to the
// PDF file when one is named, else to the printer the user picks.
// `after_first`, when given, follows the first copy in the same job (the
// back of a letterhead invoice's first page).
bool print_two_copies(Context& cx, const report::Layout& layout, const std::string& alias,
                      const std::filesystem::path& pdf, const report::Layout* after_first = nullptr,
                      const std::string& for_condition = {});

// The print cursor DOK_DR with ROB's fields and rows (and licz_porz, the
// line's number), ordered by position `pos` of std_param, 0 keeping ROB's
// record order; `no_kit_rows` leaves out the kit components (status E).
bool make_print_cursor(Context& cx, bool plain, int pos, bool no_kit_rows);

// One run of a layout over `alias` (the rows a FOR condition passes, when
// given): to the PDF file when one is named, else to the printer chosen.
bool run_once(Context& cx, const report::Layout& layout, const std::string& alias,
              const std::string& for_condition, const std::filesystem::path& pdf);
// A second printout's PDF beside the first: "inv.pdf" → "inv_wz.pdf".
std::filesystem::path beside(const std::filesystem::path& pdf, const std::string& suffix);

// The folder of the sales layouts.
std::filesystem::path sales_layouts(const Context& cx);
// The correction layout the sales settings choose (fakt_kdr.xml …), as
// sales::invoice_layout chooses the invoice's.
std::string correction_layout(Context& cx, bool currency_invoice);

// The values every print of the view sets first: the letterhead images,
// org (mode 2 an original), dr_org, the price options, the emptied texts,
// odbi, ff_uw1 and poj_info of the REJ entry.
void common_values(Context& cx, int mode, const PrintOptions& o, const std::string& odbiera,
                   const std::string& remarks);
// The buyer's texts of a sales print (dane_ktr, dane_ktrn, dane_ktrk,
// ff_unia, no_rb_qel) and, `with_receiver`, a different customer's dane_odb.
void buyer_values(Context& cx, double buyer, double customer, bool with_receiver);
// The currency values of a sales print (ff_wal, ff_kursu, ff_wart_t …) from
// the current FAKT record and the rate table of `rej_alias`'s entry; true
// for a currency invoice (a rate, a currency value, a currency not PLN).
bool currency_values(Context& cx, store::Session& s, const char* rej_alias);

// One row per rate the entry of REJ stores a net for, with its stored VAT.
std::vector<shell::lib::VatLine> stored_rate_rows(store::Session& s);

bool reprint_stock(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                   const std::filesystem::path& pdf = {});

// The reprint of a sales document: two copies over DOK_DR in the order of
// position 3 of std_param of the layout the settings choose (German, plain,
// letterhead, currency letterhead, format D with the back page of its first
// copy), the header values from its sales header and the VAT footer of its
// lines; then the goods-issue note when asked.
bool reprint_sales(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                   const std::string& odbiera, const std::string& remarks,
                   const std::filesystem::path& pdf = {});

}  // namespace qel::archive
