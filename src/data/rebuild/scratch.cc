#include "data/rebuild/scratch.h"

#include "data/catalogue/field_text.h"
#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/table.h"

namespace qel::data {

namespace {

const store::Structure& tmp_s_structure() {
  static const store::Structure s = {{"FIELD_NAME", 'C', 10},
                                     {"FIELD_TYPE", 'C', 1},
                                     {"FIELD_LEN", 'N', 3},
                                     {"FIELD_DEC", 'N', 3}};
  return s;
}

}  // namespace

std::optional<store::Structure> write_tmp_s(Context& cx, const std::vector<std::string>& lines) {
  store::CreateOptions co;
  co.clock = &cx.clock();
  auto t = store::Table::create(data_file(cx, "TMP_S.DBF"), tmp_s_structure(), cx.errors(), co);
  if (!t) return std::nullopt;
  for (const std::string& line : lines) {
    auto f = parse_field_text(line);
    if (!f) continue;
    if (!t->append_blank() || !t->replace({{0, Value(f->name)},
                                           {1, Value(std::string(1, f->type))},
                                           {2, Value(f->len)},
                                           {3, Value(f->dec)}}))
      return std::nullopt;
  }
  store::Structure out;
  for (uint32_t r = 1; r <= t->record_count(); ++r) {
    if (!t->read(r)) return std::nullopt;
    store::FieldDef f;
    f.name = t->get(0).text();
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    f.type = t->get(1).text().empty() ? 'C' : t->get(1).text()[0];
    f.len = static_cast<int>(t->get(2).number());
    f.dec = static_cast<int>(t->get(3).number());
    out.push_back(f);
  }
  return out;
}

void erase_tmp_s(Context& cx) {
  store::remove_table_files(data_file(cx, "TMP_S.DBF"));
}

}  // namespace qel::data
