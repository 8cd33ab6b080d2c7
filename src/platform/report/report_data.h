// What the engine asks of the data a layout prints: the rows one after
// another and the values of fields and expressions on the current row.
// The store's adapter answers over the layout's alias with the language's
// evaluator; tests answer from a table in memory.
#pragma once
#include <optional>
#include <string_view>

#include "platform/core/value.h"

namespace qel::report {

struct Layout;

class ReportData {
 public:
  virtual ~ReportData() = default;
  // Called once before the first row (select the alias, check the
  // variables); false stops the run, the data having reported why.
  virtual bool prepare(const Layout&) { return true; }
  // Moves to the next row, to the first on the first call; false at the end.
  virtual bool next() = 0;
  // The value on the current row; nullopt when it cannot be had (the data
  // has reported the error) and the run stops. The same texts come again
  // on every row, so an answer may keep what it parsed.
  virtual std::optional<Value> evaluate(std::string_view expression) = 0;
  virtual std::optional<Value> field(std::string_view name) { return evaluate(name); }
};

}  // namespace qel::report
