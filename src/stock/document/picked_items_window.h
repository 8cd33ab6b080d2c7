// The picked-items picker "Bieżąca lista towarów" (pok_tab_s): the rows of
// the latest stock listing (tb_stan, lp_stan) offered again as the cursor
// MG_TMP; the item taken goes to glob_indeks and, while "raz wybrane usuwaj
// z listy" is ticked, leaves the list for every window.
#pragma once

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::stock {

// pole_del: the first of rows 1..lp_stan of tb_stan holding `indeks` is
// removed, the rows below move up; an index not listed changes nothing.
void pole_del(Context& cx, double indeks);
// MG_TMP from tb_stan, in producer-code order; false when it cannot be made.
bool build_picked_list(Context& cx);
// OK: the current row's index into glob_indeks (and off the list when
// `remove`); nothing when the list has no current row.
void take_picked(Context& cx, bool remove);

void register_pok_tab_s(Registry& r);

}  // namespace qel::stock
