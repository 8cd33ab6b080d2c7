// Colour and menu-font settings of the older window library. Nothing in the
// system calls them now; they are kept so that settings files that carry
// them still mean what they meant.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::data {

// A colour number as "red,green,blue" (1 white, 2 black … 16 purple; any
// other number white).
std::string check_kolor(int nr);

// The colour number's RGB value as the platform's RGB() gives it.
int colour_rgb(int nr);

// Reads COLORS.MEM of the data folder when it exists (the colour numbers
// kol_t1, kol_b1, kol_t2, kol_b2 and the pair texts wyn_01 … wyn_10), with
// the pairs 2/7 and 2/5 by default; recomputes wyn_02 and wyn_06 from the
// two pairs and sets the public colours col_BACK, col_FORE (first pair),
// col_Bczyt, col_Fczyt (second pair) and col_sort (RGB 206, 204, 187).
void init_kolor(Context& cx);

// men_akt_1 and men_akt_2 ("font name" in double quotes, a comma, the size in
// two characters) from FONTY.MEM when it exists, by default Arial 14 and 18.
// Gives an empty text.
std::string init_font(Context& cx);

}  // namespace qel::data
