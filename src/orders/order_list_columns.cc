/*
 * Builds the number and delivery columns that the order lists share; each column works out its
 * text from the row's own fields through a compute function.
 */
#include "orders/order_list_columns.h"

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::orders {

std::string two(double v) {
  return text::pad_left(trade::int_text(v), 2, '0');
}

std::string plain_number(const ui::GridRow& r) {
  // Number 42, ROK 24 and OPIS "x" give "    42/24/x": the number is padded to six places.
  return text::str(r.number("ZAMOWIENIE"), 6) + "/" + two(r.number("ROK")) + "/" + r.text("OPIS");
}

std::string number_column(const ui::GridRow& r) {
  if (r.text("TYP_ZAM") == "O") return "oferta: " + trade::int_text(r.number("ZAMOWIENIE"));
  return plain_number(r);
}

ui::GridColumn numer_column(std::string (*number)(const ui::GridRow&)) {
  // The function pointer is captured by value, so the column stays usable after this call returns.
  return {.name = "Column3", .header = "Numer", .compute = [number](const ui::GridRow& r) {
            return Value(number(r));
          }};
}

ui::GridColumn dost_column(const char* header) {
  return {.name = "Column4", .header = header, .compute = [](const ui::GridRow& r) {
            return Value(text::left(r.text("DOST_SPOS"), 3));
          }};
}

Columns concat(Columns a, const Columns& b, const Columns& c) {
  a.insert(a.end(), b.begin(), b.end());
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

}  // namespace qel::orders
