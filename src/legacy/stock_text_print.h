// The older invoicing's stock printout (class rem_rob of the library),
// display-free: every item of its goods table KAT with stock in its table of
// all warehouses MAG (tag magazyn1 by index), warehouses 01 to 05 in columns
// of their own and every other in "Mag.xx", as a 132-column text printout
// with the printer's control codes, 52 item lines on the first page and 55
// on each further one.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::legacy {

struct StockTextFilter {
  int dzial = 0;             // 0: every department
  std::string grupa = "??";  // "?" takes any character
  int dostawca = 0;          // 0: every supplier
  bool available = false;    // "stany dyspozycyjne"
  bool sale_prices = false;  // "ceny sprzedaży"
  bool with_vat = false;     // "z VAT-em"
};

// The printout to the destination the settings name (std_tp_drk "W": the
// queue std_norm_druk; else its port, pri_prn its fourth character, "0" the
// file RAPORT.TXT). The number of items printed, -1 when the printer was
// not ready (nothing printed).
int print_stock_text(Context& cx, const StockTextFilter& f);

}  // namespace qel::legacy
