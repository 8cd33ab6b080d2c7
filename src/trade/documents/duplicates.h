// Duplicates of registered documents. get_buf loads the lines (OBR, tag 4)
// of the register entry REJ stands on into the caller's work table ROB
// (structure DOKUMENT, opened exclusively by the caller); dr_dupl sets the
// mm_* header from REJ and prints ROB with the layout dok_drpz (receipts)
// or dok_dr (the other stock documents) of reports/trade to the printer the
// user picks. dr_dupl_f prepares a sales duplicate and prints nothing.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/report/document.h"
#include "trade/trade_env.h"

namespace qel::trade {

// The folder of the trade layouts: qel_reports_dir/trade when set, else
// beside the program, else the source tree's reports/trade.
std::filesystem::path trade_layouts(const Context& cx);

void get_buf(Context& cx);

// The mm_* header of a stock kind (PZ, PW, RW, MM, DW) from REJ; false for
// any other kind.
bool set_duplicate_header(Context& cx, const std::string& kind);
// The duplicate of ROB under the header set; nullopt when it cannot be made.
std::optional<report::Document> duplicate_document(Context& cx);
bool dr_dupl_pdf(Context& cx, const std::string& kind, const std::filesystem::path& file);
// "FV" shows that the option is not available; other kinds do nothing.
void dr_dupl(Context& cx, const std::string& kind);

void dr_dupl_f(Context& cx);

}  // namespace qel::trade
