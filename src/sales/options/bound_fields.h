// Fields of an alias looked up by name once for a loop over its records,
// then read by position from whichever record is loaded (blank when the
// table has no such field). For loops over many records, where a lookup by
// name on every row costs more than the read.
#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "platform/core/value.h"
#include "platform/store/session.h"

namespace qel::sales {

template <size_t N>
class Columns {
 public:
  Columns(store::Session& s, const char* alias, const std::array<const char*, N>& names)
      : wa_(s.area(alias)) {
    for (size_t i = 0; i < N; ++i) at_[i] = wa_ ? wa_->table->field_index(names[i]) : -1;
  }
  Value val(size_t i) const { return wa_ && at_[i] >= 0 ? wa_->table->get(at_[i]) : Value(); }
  double num(size_t i) const { return val(i).number(); }
  std::string txt(size_t i) const { return val(i).text(); }
  // The field's number in the table (-1 when missing).
  int at(size_t i) const { return at_[i]; }

 private:
  store::WorkArea* wa_;
  std::array<int, N> at_{};
};

}  // namespace qel::sales
