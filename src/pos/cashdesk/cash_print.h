// The printouts of the cash desk: a KP or KW voucher of the current
// OPER_KAS row (layout kpw_dr) and the advance invoice of the current
// FAKT_ZAL row (layout fak_zal, std_ifv copies), each through the printer
// choice; the layouts read the variables set here.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::pos {

// The folder of the cash desk's layouts (reports/pos).
std::filesystem::path pos_layouts(const Context& cx);

// Where the printouts go: the printer chosen in the printer dialog, or, for
// a run that asks for files (tests, a workstation without printers), PDF
// files numbered in a folder.
struct CashPrintTarget {
  std::filesystem::path pdf_folder;
  int written = 0;
};
CashPrintTarget& cash_print_target(Context& cx);

// Prints the rows of `alias` (only its record `only` when not 0) with a
// layout of reports/pos; false when nothing was printed.
bool print_layout(Context& cx, const std::string& layout, const std::string& alias,
                  uint32_t only = 0);

// The register of sales documents of a period (layout rej_zal over FAKT);
// "Daty są... dziwne, popraw..." when the last day is before the first.
bool print_sales_register(Context& cx, Date from, Date to);
// The advances in status OLD (layout zal_nier over WPL).
bool print_settled_advances(Context& cx);

// drk_rap_kas(till, first day, last day, 1 full / 2 short): the operations
// of the period copied into KAS_ROB (opened exclusively) and printed with
// their balances.
bool drk_rap_kas(Context& cx, double kas_akt, Date d_day1, Date d_day2, int zkr);

// drk_kpw: the voucher of the current OPK row; an amount of 0 prints nothing.
void drk_kpw(Context& cx);
// fak_druk(dupl, org): the current FAKTZ row; "W zbiorze faktur nie ma nic..."
// when the archive is empty.
void fak_druk(Context& cx, bool dupl, bool org);

}  // namespace qel::pos
