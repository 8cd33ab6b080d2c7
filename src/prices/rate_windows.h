// The rate windows and their registration: tab_kur ("Tabela kursów", rates
// typed by hand) and tab_nbp ("Tabela kursów NBP", the central bank's
// tables), each opened modal by its name.
#pragma once
#include "prices/tab_kur_window.h"
#include "prices/tab_nbp_window.h"

namespace qel {
class Registry;
}  // namespace qel

namespace qel::prices {

void register_rate_windows(Registry& r);

}  // namespace qel::prices
