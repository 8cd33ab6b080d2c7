// The printouts of the cash desk: a KP or KW voucher of the current
// OPER_KAS row (layout kpw_dr) and the advance invoice of the current
// FAKT_ZAL row (layout fak_zal, std_ifv copies), each through the printer
// choice; the layouts read the variables set here.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::pos {

// The folder of the cash desk's layouts (reports/pos).
std::filesystem::path pos_layouts(const Context& cx);

// Prints the rows of `alias` from its current one with a layout of
// reports/pos, asking for the printer; false when nothing was printed.
bool print_layout(Context& cx, const std::string& layout, const std::string& alias);

// drk_kpw: the voucher of the current OPK row; an amount of 0 prints nothing.
void drk_kpw(Context& cx);
// fak_druk(dupl, org): the current FAKTZ row; "W zbiorze faktur nie ma nic..."
// when the archive is empty.
void fak_druk(Context& cx, bool dupl, bool org);

}  // namespace qel::pos
