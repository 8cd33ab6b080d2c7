#include "platform/store/transfer/row.h"

namespace qel::transfer {

bool transferred(const store::FieldDef& f) {
  if (f.flags & 0x01) return false;  // _NullFlags and other system fields
  switch (f.type) {
    case 'M':
    case 'G':
    case 'W':
    case '0':
      return false;
    default:
      return true;
  }
}

}  // namespace qel::transfer
