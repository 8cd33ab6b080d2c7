// One running total of a box: sum, count, average, least or greatest of
// the values of the rows since its last reset. Sums and averages take
// numbers (other values count as 0); least and greatest compare numbers,
// dates or texts among values of one kind.
#pragma once
#include <optional>

#include "platform/core/value.h"
#include "platform/report/layout.h"

namespace qel::report {

class Total {
 public:
  explicit Total(Calc calc = Calc::Sum) : calc_(calc) {}
  void add(const Value& v);
  void reset();
  // Sum 0, count 0, average 0 and an empty least or greatest before any row.
  Value value() const;

 private:
  Calc calc_;
  double sum_ = 0;
  long count_ = 0;
  int decimals_ = -1;  // the most the values had: a sum of prices shows as prices do
  std::optional<Value> extreme_;
};

}  // namespace qel::report
