// Currency, EU and export sales of an invoice: the three sale-kind boxes
// kept exclusive, the currency refresh (pole_ref_wal) with the rate of the
// day before the document date, the currency box ch_wal, and the lines'
// prices in the document currency kept in step with their PLN prices.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// A currency invoice: ch_wal ticked and a rate other than 0. With a rate of
// 0 the document is a PLN one everywhere.
bool currency_invoice(Context& cx);

// One of "ch_unia", "ch_eksp", "ch_dew" ticked or cleared by hand.
void sale_kind_box(Context& cx, const std::string& box, bool ticked);
void pole_ref_wal(Context& cx);
void ch_wal_changed(Context& cx);
// ch_wal ticked or cleared, then the lines refreshed.
void ch_wal_box(Context& cx);
// The rate of the document currency looked up again (pole_wal typed, the
// document date changed): the latest table on or before the day before.
void document_rate(Context& cx);

// The three sale-kind boxes as they stood before the program changed them.
struct SaleKinds {
  bool unia = false, eksp = false, dew = false;
  bool operator==(const SaleKinds&) const = default;
};
SaleKinds sale_kinds(Context& cx);
// After the customer routine or the kind switch changed the boxes: export
// ticked by the program brings EUR, and any change runs the currency refresh.
void sale_kinds_changed(Context& cx, const SaleKinds& before);

// Each line's price in the document currency from its PLN net price: for a
// currency invoice ROUND(cenar / rate, 2) in the invoice currency; for a PLN
// document the lines entered here and left in another currency go back to
// their PLN price (a line taken from an order keeps the order's currency
// price). True when a line changed.
bool line_currency_prices(Context& cx);
// After any work of the window: while the document is prepared the lines'
// currency prices follow their PLN prices and the rate (the lines refreshed
// when one changed); once registered, the currency totals show the
// registered ones.
void follow_currency(Context& cx);

}  // namespace qel::sales
