// Plausible records for the three large tables of a trading firm's data:
// goods cards (CENNIK), turnover lines of warehouse 1 (OBROTY) and sales
// headers (FAKTURY). Rows are a pure function of the sizes, the seed and the
// row number, so a folder can be generated again byte for byte.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace qel::datagen {

struct Sizes {
  uint32_t goods = 200000;
  uint32_t lines = 2000000;
  uint32_t headers = 100000;
  uint32_t contractors = 5000;  // contractor numbers referred to
};

// The fields a source fills (catalogue names) and the values of row i
// (0-based), in the order of `fields`.
struct RowSource {
  std::vector<std::string> fields;
  std::function<void(uint32_t i, std::vector<Value>& out)> row;
};

RowSource goods_rows(const Sizes& s, uint64_t seed);
RowSource turnover_rows(const Sizes& s, uint64_t seed);
RowSource sales_header_rows(const Sizes& s, uint64_t seed);

}  // namespace qel::datagen
