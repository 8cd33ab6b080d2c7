// Lines read into the document in preparation at once: "Czytaj z pliku"
// (the whole warehouse issued or moved, or one of the import windows) and
// "Czytaj z bufora" (the item buffer tb_buf).
#pragma once
#include "stock/window/desk.h"

namespace qel::stock {

inline constexpr const char* kWholeWarehouse = "Cały magazyn";
inline constexpr const char* kFromFile = "Czytaj z pliku";

// bt_read's click.
void bt_read(Desk& d);
// bt_read's right click: on an RW. it toggles the fill and the file import.
void bt_read_right(Desk& d);
// bt_buf_dok's click.
void bt_buf_dok(Desk& d);

// The work cursors IMPN, IMPT and IMPMR the import windows fill.
bool create_import_cursors(Context& cx);

// After lines were appended behind the line entry's back the kind is fixed,
// as for a line entered by hand.
void lines_fix_kind(Desk& d);

}  // namespace qel::stock
