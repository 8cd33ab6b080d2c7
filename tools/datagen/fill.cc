#include "fill.h"

#include <cstdio>
#include <utility>

#include "platform/core/context.h"
#include "platform/store/table.h"

namespace qel::datagen {

bool fill(Context& cx, const std::filesystem::path& dbf, const RowSource& src, uint32_t count) {
  store::OpenOptions oo;
  oo.clock = &cx.clock();
  auto t = store::Table::open(dbf, store::OpenMode::Exclusive, cx.errors(), oo);
  if (!t) {
    std::fprintf(stderr, "qel_datagen: cannot open %s\n", dbf.c_str());
    return false;
  }
  std::vector<std::pair<int, Value>> row(src.fields.size());
  for (size_t k = 0; k < src.fields.size(); ++k) {
    row[k].first = t->field_index(src.fields[k]);
    if (row[k].first < 0) {
      std::fprintf(stderr, "qel_datagen: %s has no field %s\n", dbf.c_str(), src.fields[k].c_str());
      return false;
    }
  }
  std::vector<Value> values;
  for (uint32_t i = 0; i < count; ++i) {
    src.row(i, values);
    for (size_t k = 0; k < row.size(); ++k) row[k].second = std::move(values[k]);
    if (!t->append_blank() || !t->replace(row)) {
      std::fprintf(stderr, "qel_datagen: %s: record %u not written (error %d)\n", dbf.c_str(),
                   i + 1, cx.errors().last().number);
      return false;
    }
  }
  return t->flush();
}

}  // namespace qel::datagen
