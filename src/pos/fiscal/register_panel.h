// What the register operator panel (pos_perf) does around the link: the
// catalogue data of a typed index, the next register record with the goods
// it names (a card added to the catalogue for a record it lacks), the
// catalogue data taken into the panel, and the guarded deletion and sales
// download. The panel's fields are public variables of their names.
#pragma once

namespace qel {
class Context;
}

namespace qel::pos {

void index_typed(Context& cx);
// "Następny": true when a record was read.
bool nastepny(Context& cx, int nrc);
// "^": the catalogue goods into the panel (enabled only after "Następny"
// found no record where the catalogue has goods).
void z_katalogu(Context& cx);
// "Usuń z kasy".
bool usun_z_kasy(Context& cx, int nrc);
// "Pobierz sprzedaż".
bool pobierz_sprzedaz(Context& cx, int nrc);

}  // namespace qel::pos
