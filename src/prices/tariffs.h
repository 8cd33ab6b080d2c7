// The work of the customs-tariff window get_tr: the dictionary CLA browsed
// by code, a row saved by its code (looked up and appended under the
// table's lock, so no code is added twice), and the choice handed back in
// glob_taryfa, glob_numer and glob_opis_1.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::prices {

struct Tariff {
  std::string taryfa, opis;
  double stawka = 0, stawka_2 = 0, podatek = 0;
};

// Positions CLA on the row of glob_taryfa, else on its first row.
void open_tariffs(Context& cx);
// The current row of CLA.
Tariff current_tariff(Context& cx);
// "Zapamiętaj": refused when both code and description are empty.
bool save_tariff(Context& cx, const Tariff& t);
// A choice: the current row into the result variables.
void choose_tariff(Context& cx);

}  // namespace qel::prices
