// The two VAT windows' work: vat_zmien replaces one rate by another in the
// goods catalogue (goods, services or both), vat_stw chooses the rates that
// get a row in the VAT block of the stock documents (switches vtst_v<r> of
// VTST.MEM, exactly eleven of the sixteen, "0", "zw" and "np" always).
#pragma once
#include <array>
#include <functional>
#include <string>

namespace qel {
class Context;
}

namespace qel::prices {

// The sixteen rates in their fixed order, as their switches name them.
inline constexpr std::array<const char*, 16> kVatRates = {
    "24", "23", "22", "19", "12", "9", "8", "7", "6", "5", "4", "3", "2", "0", "zw", "np"};

// "Wykonaj" after its question; `progress` gets the share done (0..100).
// False when the question was not answered Yes.
bool vat_zmien(Context& cx, double from, double to, bool goods, bool services,
               const std::function<void(int)>& progress = {});

// vat_stw's opening: the basic rates switched on, then the ticks of the sixteen boxes.
std::array<bool, 16> vat_stw_open(Context& cx);
// "Zapisz": refused unless exactly eleven boxes are ticked; true when written.
bool vat_stw_save(Context& cx, const std::array<bool, 16>& ticked);

}  // namespace qel::prices
