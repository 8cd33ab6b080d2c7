// Small functions with which keys, file names and folder paths are built.
// They take their arguments by value and never fail: odd input gives the
// result the rules below give for it.
#pragma once
#include <string>
#include <string_view>

namespace qel::data {

// The folder without surrounding blanks and with one trailing "\" ("" stays "").
std::string fun_pth(std::string_view pth);

// The part of a path after its last "\" (all of it when there is none).
std::string ind_end(std::string_view tekst);

// STR(liczba, z1, z2) with every leading blank turned into "0"; a number too
// wide for z1 gives z1 asterisks; a minus sign stays where STR puts it
// (-5 in width 4 gives "00-5").
std::string strzero(double liczba, int z1, int z2 = 0);

// Blanks as long as the picture for 0; otherwise TRANSFORM(p_liczba, p_forma).
std::string transzero(double p_liczba, std::string_view p_forma);

// Days of month mm of year rr (28 to 31); a month outside 1..12 is taken
// modulo the year as the platform's date arithmetic does (13 is January next).
int dni_mies(int rr, int mm);

}  // namespace qel::data
