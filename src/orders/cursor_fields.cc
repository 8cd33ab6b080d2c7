/*
 * Turns field lines such as "INDEKS,N,8" into a table structure, keeping their order.
 */
#include "orders/cursor_fields.h"

namespace qel::orders {

store::Structure cursor_fields(std::initializer_list<const char*> lines) {
  store::Structure out;
  for (const char* l : lines) {
    store::FieldDef d;
    store::parse_field_line(l, d);
    out.push_back(d);
  }
  return out;
}

}  // namespace qel::orders
