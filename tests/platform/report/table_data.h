// Report data from a table in memory: columns by name, and computed
// expressions registered by the test. Anything else is error 12, as an
// unknown name is for the language.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/report/report_data.h"

namespace qel::report::testing {

using Row = std::map<std::string, Value>;

class TableData : public ReportData {
 public:
  TableData(std::vector<Row> rows, ErrorSink& errors) : rows_(std::move(rows)), errors_(errors) {}

  // An expression the engine may ask for, computed from the current row.
  void define(const std::string& expr, std::function<Value(const Row&)> fn) {
    exprs_[expr] = std::move(fn);
  }
  bool next() override { return ++at_ < static_cast<int>(rows_.size()); }
  std::optional<Value> evaluate(std::string_view e) override {
    ++evaluations;
    const std::string key(e);
    static const Row kPastTheEnd;
    const Row& row = at_ >= 0 && at_ < static_cast<int>(rows_.size()) ? rows_[at_] : kPastTheEnd;
    if (auto f = exprs_.find(key); f != exprs_.end()) return f->second(row);
    if (auto c = row.find(key); c != row.end()) return c->second;
    if (row.empty() && !rows_.empty() && rows_[0].count(key)) return Value("");
    errors_.raise(err::kVariableNotFound, "Nie znaleziono zmiennej " + key + ".");
    return std::nullopt;
  }
  int evaluations = 0;

 private:
  std::vector<Row> rows_;
  ErrorSink& errors_;
  std::map<std::string, std::function<Value(const Row&)>> exprs_;
  int at_ = -1;
};

}  // namespace qel::report::testing
