// The export of the cash report: the OPER_KAS rows of a period (one till,
// or every till for 99; one typ_oper, or all for "C") in till-and-date
// order, written as RAP_KAS_<first day>_<last day> to a folder: an Excel 5
// workbook (.XLS, format "X") or a DBF of the older format (.DBF), in code
// page 1250 or 852.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::pos {

// The file written; empty when nothing was (the folder told, or no tables).
std::filesystem::path gen_rap_kas(Context& cx, int ks, Date dod, Date ddo, const std::string& frm,
                                  int cdp, const std::string& zkr, const std::string& pth);

}  // namespace qel::pos
