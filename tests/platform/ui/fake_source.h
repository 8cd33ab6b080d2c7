// A grid source of numbered rows that counts what the grid reads. Two
// orders: "INDEKS" (record numbers upwards) and "MALEJACO" (downwards).
#pragma once
#include <set>
#include <string>

#include "platform/ui/grid_source.h"

namespace qel::ui::testing {

class FakeSource : public GridSource {
 public:
  explicit FakeSource(int64_t rows) : rows_(rows) {}

  int64_t row_count() override { return rows_; }
  int64_t record_at(int64_t pos) override {
    ++positions_read;
    if (pos < 0 || pos >= rows_) return 0;
    return descending_ ? rows_ - pos : pos + 1;
  }
  Value field(int64_t rec, const std::string& name) override {
    ++fields_read;
    records_read.insert(rec);
    if (name == "indeks") return Value(static_cast<double>(rec), 0);
    if (name == "nazwa") return Value("TOWAR " + std::to_string(rec));
    if (name == "uzup") return Value(std::string(rec % 7 == 0 ? "U" : " "));
    if (name == "status_5") return Value(std::to_string(rec % 10));
    return Value();
  }
  int64_t current_row() override { return current_ == 0 ? -1 : pos_of(current_); }
  bool go_to_row(int64_t pos) override {
    if (pos < 0 || pos >= rows_) return false;
    current_ = descending_ ? rows_ - pos : pos + 1;
    return true;
  }
  bool set_order(const std::string& order) override {
    if (order != "INDEKS" && order != "MALEJACO") return false;
    descending_ = order == "MALEJACO";
    return true;
  }
  std::string order() override { return descending_ ? "MALEJACO" : "INDEKS"; }

  int64_t current_record() const { return current_; }
  void set_rows(int64_t n) { rows_ = n; }
  void forget_reads() {
    positions_read = fields_read = 0;
    records_read.clear();
  }

  int64_t positions_read = 0;
  int64_t fields_read = 0;
  std::set<int64_t> records_read;

 private:
  int64_t pos_of(int64_t rec) const { return descending_ ? rows_ - rec : rec - 1; }

  int64_t rows_;
  int64_t current_ = 1;
  bool descending_ = false;
};

}  // namespace qel::ui::testing
