// Currency, EU and export sales of an invoice: the three sale-kind boxes
// kept exclusive, the currency refresh (pole_ref_wal) with the rate of the
// day before the document date, and the currency box ch_wal.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// One of "ch_unia", "ch_eksp", "ch_dew" ticked or cleared by hand.
void sale_kind_box(Context& cx, const std::string& box, bool ticked);
void pole_ref_wal(Context& cx);
void ch_wal_changed(Context& cx);
// The rate of the document currency looked up again (pole_wal typed).
void document_rate(Context& cx);

}  // namespace qel::sales
