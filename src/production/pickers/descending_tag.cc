/*
 * Presents an index tag backwards by swapping its two ends and its two directions, so code that
 * walks a RecordOrder meets the highest key first.
 */
#include "production/pickers/descending_tag.h"

#include <memory>

#include "platform/store/index_set.h"
#include "platform/store/order.h"

namespace qel::production {
namespace {

class DescendingTag : public store::RecordOrder {
 public:
  DescendingTag(store::IndexSet& set, store::Table& t, int number) : tag_(set, t, number) {}
  uint32_t first() override { return tag_.last(); }
  uint32_t last() override { return tag_.first(); }
  uint32_t next(uint32_t recno) override { return tag_.prev(recno); }
  uint32_t prev(uint32_t recno) override { return tag_.next(recno); }
  std::string name() const override { return tag_.name(); }

 private:
  store::TagOrder tag_;
};

}  // namespace

bool set_descending(store::Session& s, store::WorkArea& wa, int number) {
  // An area without indexes, or without that tag, keeps the order it had, and the caller learns of
  // it from the false.
  if (!wa.indexes || !wa.indexes->tag(number)) return false;
  s.set_order(wa, std::make_unique<DescendingTag>(*wa.indexes, *wa.table, number));
  return true;
}

}  // namespace qel::production
