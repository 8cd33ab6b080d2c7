// The sequence in which a work area visits its table's records: physical
// (record numbers) or an index tag. Record number 0 means "none".
#pragma once
#include <cstdint>
#include <string>

namespace qel::store {

class Table;

class RecordOrder {
 public:
  virtual ~RecordOrder() = default;
  virtual uint32_t first() = 0;
  virtual uint32_t last() = 0;
  // Neighbours of `recno` in this order; 0 past either end.
  virtual uint32_t next(uint32_t recno) = 0;
  virtual uint32_t prev(uint32_t recno) = 0;
  // Tag name ("" for the physical order).
  virtual std::string name() const = 0;
  // An index tag of the table (a TagOrder): asked per row, so no cast.
  bool is_tag() const { return is_tag_; }

 protected:
  bool is_tag_ = false;
};

// Record numbers 1..count of the table, count re-read at the ends.
class PhysicalOrder : public RecordOrder {
 public:
  explicit PhysicalOrder(Table& t) : table_(t) {}
  uint32_t first() override;
  uint32_t last() override;
  uint32_t next(uint32_t recno) override;
  uint32_t prev(uint32_t recno) override;
  std::string name() const override { return {}; }

 private:
  Table& table_;
};

}  // namespace qel::store
