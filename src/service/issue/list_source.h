// A grid's rows over a list the window's model keeps in memory (the issue
// list, the mechanics): row n is record n + 1, fields by name from a reader.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/grid_source.h"

namespace qel::service {

class ListSource : public ui::GridSource {
 public:
  using Count = std::function<int64_t()>;
  using Field = std::function<Value(int64_t row, const std::string& name)>;
  ListSource(Count count, Field field) : count_(std::move(count)), field_(std::move(field)) {}

  int64_t row_count() override { return count_(); }
  int64_t record_at(int64_t pos) override { return pos >= 0 && pos < count_() ? pos + 1 : 0; }
  Value field(int64_t rec, const std::string& name) override {
    return rec > 0 && rec <= count_() ? field_(rec - 1, name) : Value();
  }
  int64_t current_row() override { return current_ < count_() ? current_ : (count_() ? 0 : -1); }
  bool go_to_row(int64_t pos) override {
    if (pos < 0 || pos >= count_()) return false;
    current_ = pos;
    return true;
  }
  bool set_order(const std::string&) override { return false; }
  std::string order() override { return {}; }

 private:
  Count count_;
  Field field_;
  int64_t current_ = 0;
};

}  // namespace qel::service
