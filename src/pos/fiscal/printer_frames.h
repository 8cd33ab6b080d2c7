// Mode "T" of the fiscal printer: a receipt, the daily or the periodic
// report as frames written to the queue fisk_d_name in one raw job. A frame
// is [DC2] ESC "P" body check ESC "\" CR LF, the check being cnv_fisk's two
// hexadecimal digits; the printer answers nothing, so a receipt counts as
// printed once the job is taken.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pos/fiscal/fiscal_lines.h"

namespace qel {
class Context;
}

namespace qel::pos {

// One frame as it reaches the printer.
std::string fiscal_frame(std::string_view body, bool dc2 = false);

// Polish letters made plain, then every character outside the printer's
// set replaced by "_".
std::string printer_text(const Context& cx, std::string_view text);

// The letter of a rate in mode "T" (24, 23, 22 and unknown rates take
// fisk_ks23, or fisk_ks22 before 2011).
std::string frame_letter(Context& cx, int rate);

// Receipts of more lines than two-digit line numbers can count are summed.
inline constexpr size_t kMostFrameLines = 99;

// fisk_fak(description, price kind, advance, caller mark): by lp_fisk a
// receipt of tb_fisk (> 0), the daily report (-1), the periodic report (-2,
// the description holding both days as YYYY.MM.DD) or nothing (0). False
// when fisk_opc is not "T", fisk_d_name is empty, or the job was refused.
bool fisk_fak(Context& cx, const std::string& description, double advance);

}  // namespace qel::pos
