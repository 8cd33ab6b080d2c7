// Prices and numbers written as text in suppliers' files: the first comma is
// the decimal point. Format T also drops one blank inside the number (its
// thousands separator); format N drops euro signs, percent signs and every
// blank; format E keeps digits and points only. What is left is read as far
// as it reads as a number, as VAL does.
#pragma once
#include <string_view>

namespace qel::prices {

enum class PriceText { Plain, OneBlank, NoSigns, DigitsOnly };

double price_number(std::string_view text, PriceText how = PriceText::Plain);

}  // namespace qel::prices
