// The customer order's printout (zam_o_dr "Wydruk zamówienia"), with no
// display: an order confirmation, offer, pro-forma invoice or shipping list
// of the order under ZMA_O's pointer, from the window's copy of its lines
// RZMP_O, through the layout zam_o. Before each print the order keeps the
// planned date, the reservations' date, the remarks and the offer mark.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::orders {

struct OrderPrintForm {
  Date data;
  double kontrahent = 0;
  std::string numer, wedlug, uwagi;
  int jako = 1;  // 1 confirmation, 2 offer, 3 pro-forma, 4 shipping list
  Date termin, data_rez;
  bool tylko_rez = false;  // "drukuj tylko pozycje potwierdzone rezerwacją"
  bool blokuj = false;     // "zablokuj automatyczne rezerwacje przy zakupie"
};

// The opening: the caller's values, the form chosen by the order's lock and
// the two dates of the order.
OrderPrintForm open_order_print(Context& cx, Date data, double kontrahent, std::string numer,
                                std::string wedlug, std::string uwagi);
// The form chosen by hand: the two boxes follow it.
void choose_form(OrderPrintForm& f, int jako);
// "Wydruk zamówienia", with "(tryb QV)" in the purchase mode.
std::string order_print_caption(Context& cx);
// The title of form `jako` with the order's number.
std::string form_title(int jako, double zamowienie, double rok, const std::string& opis);

// "Drukuj": the order stores the form's dates, remarks and offer mark, the
// print values and DOK_DR are made; false with "Nie ma nic do drukowania..."
// when the order has no lines.
bool prepare_order_form(Context& cx, const OrderPrintForm& f);
// Stores, prepares and prints through the printer dialog; to `pdf` instead
// when one is named.
bool print_order_form(Context& cx, const OrderPrintForm& f, const std::filesystem::path& pdf = {});

}  // namespace qel::orders
