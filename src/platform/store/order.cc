#include "platform/store/order.h"

#include "platform/store/table.h"

namespace qel::store {

uint32_t PhysicalOrder::first() {
  return table_.refresh() > 0 ? 1 : 0;
}

uint32_t PhysicalOrder::last() {
  return table_.refresh();
}

uint32_t PhysicalOrder::next(uint32_t recno) {
  if (recno < table_.record_count()) return recno + 1;
  // Another station may have appended since the count was read.
  return recno < table_.refresh() ? recno + 1 : 0;
}

uint32_t PhysicalOrder::prev(uint32_t recno) {
  return recno > 1 ? recno - 1 : 0;
}

}  // namespace qel::store
