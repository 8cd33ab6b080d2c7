// A tag visited from its greatest key down: the lists that show the latest
// due date first. Seeks still find keys as the tag holds them.
#pragma once
#include "platform/store/index_set.h"

namespace qel::crm {

class ReverseTagOrder : public store::TagOrder {
 public:
  using TagOrder::TagOrder;
  uint32_t first() override { return TagOrder::last(); }
  uint32_t last() override { return TagOrder::first(); }
  uint32_t next(uint32_t recno) override { return TagOrder::prev(recno); }
  uint32_t prev(uint32_t recno) override { return TagOrder::next(recno); }
};

}  // namespace qel::crm
