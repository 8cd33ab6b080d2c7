#include "data/tables/record_copy.h"

#include <utility>
#include <vector>

#include "data/tables/value_convert.h"

namespace qel::data {

namespace {

// Target field index with the source field of the same name.
std::vector<std::pair<int, int>> field_map(const store::Table& from, const store::Table& to) {
  std::vector<std::pair<int, int>> map;
  const store::Structure& target = to.fields();
  for (size_t i = 0; i < target.size(); ++i) {
    int src = from.field_index(target[i].name);
    if (src >= 0) map.emplace_back(static_cast<int>(i), src);
  }
  return map;
}

bool same_layout(const store::FieldDef& a, const store::FieldDef& b) {
  return a.type == b.type && a.len == b.len && a.dec == b.dec;
}

bool copy_one(store::Table& from, store::Table& to, const std::vector<std::pair<int, int>>& map) {
  if (!to.append_blank()) return false;
  std::vector<std::pair<int, Value>> values;
  values.reserve(map.size());
  const store::Structure& target = to.fields();
  for (auto [t, s] : map) {
    Value v = from.get(s);
    const store::FieldDef& f = target[static_cast<size_t>(t)];
    if (same_layout(f, from.fields()[static_cast<size_t>(s)])) {
      if (!v.is_null()) values.emplace_back(t, std::move(v));
    } else if (auto c = convert_for(f, v)) {
      values.emplace_back(t, std::move(*c));
    }
  }
  if (!values.empty() && !to.replace(values)) {
    // One value the target refuses must not cost the others.
    for (auto& tv : values) to.replace(tv.first, tv.second);
  }
  if (from.deleted()) to.set_deleted(true);
  return true;
}

}  // namespace

CopyCount copy_records(store::Table& from, store::Table& to, bool keep_deleted) {
  CopyCount n;
  auto map = field_map(from, to);
  from.refresh();
  for (uint32_t r = 1; r <= from.record_count(); ++r) {
    if (!from.read(r)) break;
    if (from.deleted() && !keep_deleted) continue;
    ++n.read;
    if (copy_one(from, to, map)) ++n.written;
  }
  to.unlock_all();
  return n;
}

}  // namespace qel::data
