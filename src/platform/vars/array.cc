#include "platform/vars/array.h"

#include <algorithm>

namespace qel::vars {

Array::Array(size_t rows, size_t cols)
    : rows_(std::max<size_t>(rows, 1)),
      cols_(cols),
      cells_(rows_ * std::max<size_t>(cols, 1), Value(false)) {}

size_t Array::index(size_t row, size_t col) const {
  const size_t width = std::max<size_t>(cols_, 1);
  if (cols_ == 0 && col > 1) return size();
  if (cols_ != 0 && (col < 1 || col > cols_)) return size();
  if (row < 1 || row > rows_) return size();
  return (row - 1) * width + (cols_ == 0 ? 0 : col - 1);
}

const Value* Array::at(size_t row, size_t col) const {
  size_t i = index(row, col);
  return i < size() ? &cells_[i] : nullptr;
}

bool Array::set(size_t row, size_t col, Value v) {
  size_t i = index(row, col);
  if (i >= size()) return false;
  cells_[i] = std::move(v);
  return true;
}

const Value* Array::item(size_t n) const {
  return n >= 1 && n <= size() ? &cells_[n - 1] : nullptr;
}

bool Array::set_item(size_t n, Value v) {
  if (n < 1 || n > size()) return false;
  cells_[n - 1] = std::move(v);
  return true;
}

void Array::fill(const Value& v) {
  std::fill(cells_.begin(), cells_.end(), v);
}

}  // namespace qel::vars
