// Small lookups that windows put into grid columns and info fields: the
// stock of an item in the firm's other branches (ODDZIALY, alias ODZ), the
// arrears of a contractor in the central debtor list (ODB_CENT, alias ODC),
// the tyre-size class of a producer code and the colours of goods rows and
// months. Each selects the caller's work area again before it returns.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::shell::lib {

// A colour as the platform's RGB() gives it: red + 256 × green + 65536 × blue.
int rgb(int red, int green, int blue);

// info_odz(code, switch): " <stock>[n]" for each branch 0 … 4 with book stock
// above 0, the own branch (std_param positions 26-27) left out while the
// switch is "NIE". "" when ODZ does not know the code.
std::string info_odz(Context& cx, std::string_view code, std::string_view own = "NIE");

// fun_zaleg(nip): "Centr.baz.dan.> " + name + arrears by branch (+ " - brak
// zaległości płatniczych" when they add up to 0) + two CR LF; "" when the
// contractor is not in the central list.
std::string fun_zaleg(Context& cx, std::string_view nip);

// typ_ozn(code): "1" (205/55R16), "2" (31x10.50R15), "3" (33x9.50R15) or "".
std::string typ_ozn(std::string_view code);

// line_kol(status): the colour kol_<n>r/g/b (each kept within 0 … 255) of
// status "1" … "9"; RGB(240, 240, 240) otherwise.
int line_kol(const Context& cx, std::string_view status);

// --- members no window of the system calls
// fun_kol_mies(month): kol_<mm> of months 1 … 12, else kol_bad.
int fun_kol_mies(const Context& cx, int month);
// fun_kol_miesR(month, d1, d2): red when d1 is later than d2, else fun_kol_mies.
int fun_kol_miesR(const Context& cx, int month, Date d1, Date d2);
// check_rodzaj(kind, o, d, c, m, other): false when the switch of the kind is 0.
bool check_rodzaj(std::string_view kind, double o, double d, double c, double m, double other);
// fun_ktr_imp(warehouse, number, date): the name lines of the imported
// document's contractor from TMP_ADR; "" when not found, "brak..." when
// TMP_ADR is not open. The key sought in TMP_ADR's order: the warehouse in
// 2 characters, STR(number, 6) and the date as YYYYMMDD.
std::string fun_ktr_imp(Context& cx, std::string_view warehouse, double number, Date date);

}  // namespace qel::shell::lib
