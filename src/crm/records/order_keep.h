// A lookup in another order of an alias that puts back the very order the
// alias had (a descending one included) and its record when it ends.
#pragma once
#include <memory>
#include <string>

#include "platform/store/order.h"
#include "platform/store/session.h"

namespace qel::crm {

class OrderKeep {
 public:
  // Tag `tag` becomes the order; ok() false when it is not there.
  OrderKeep(store::Session& s, std::string alias, int tag);
  ~OrderKeep();
  OrderKeep(const OrderKeep&) = delete;
  OrderKeep& operator=(const OrderKeep&) = delete;
  bool ok() const { return ok_; }
  store::WorkArea* area() const { return wa_; }

 private:
  store::Session& s_;
  std::string alias_;
  store::WorkArea* wa_ = nullptr;
  std::unique_ptr<store::RecordOrder> kept_;
  uint32_t recno_ = 0;
  bool at_end_ = true;
  bool ok_ = false;
};

}  // namespace qel::crm
