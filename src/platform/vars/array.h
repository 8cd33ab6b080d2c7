// An array variable (DIMENSION name(rows [, cols])): one- or two-dimensional,
// elements addressed from 1, kept in row-major order as the *.MEM format
// lists them. A new array holds .F. in every element, as the platform's does.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/value.h"

namespace qel::vars {

class Array {
 public:
  // `cols` 0 makes a one-dimensional array of `rows` elements; `rows` is at least 1.
  explicit Array(size_t rows = 1, size_t cols = 0);

  size_t rows() const { return rows_; }
  size_t cols() const { return cols_; }  // 0 for a one-dimensional array
  bool two_dimensional() const { return cols_ != 0; }
  size_t size() const { return cells_.size(); }

  // Element (row, col), both from 1; a one-dimensional array takes col 0 or 1.
  // Out of range gives nullptr / false.
  const Value* at(size_t row, size_t col = 0) const;
  bool set(size_t row, size_t col, Value v);
  // Element by its number in row-major order, from 1 (as AELEMENT counts).
  const Value* item(size_t n) const;
  bool set_item(size_t n, Value v);
  // Every element (assigning a scalar to an array name does this).
  void fill(const Value& v);

  const std::vector<Value>& cells() const { return cells_; }

  friend bool operator==(const Array& a, const Array& b) {
    return a.rows_ == b.rows_ && a.cols_ == b.cols_ && a.cells_ == b.cells_;
  }

 private:
  size_t index(size_t row, size_t col) const;  // size() when out of range

  size_t rows_;
  size_t cols_;
  std::vector<Value> cells_;
};

}  // namespace qel::vars
