// The values of a read import file handed to its posting: published as the
// window's named values (df_s, tr_s, fr_s, kod_s, wl_s, pole_kurs, ...) so
// that a posting run by name, from the window or a script, reads them.
#pragma once
#include <string>

#include "deliveries/import/import_reading.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

void publish_import_values(Context& cx, const ImportValues& v, bool usun_po_rej);
ImportValues published_import_values(const Context& cx, bool& usun_po_rej);

// Under FAST's lock: false (told) when the file "P" + plk + "." + kind is
// recorded already; else, when `record`, its row appended inside the
// running posting.
bool claim_import_file(Context& cx, const ImportValues& v, bool record);

}  // namespace qel::deliveries
