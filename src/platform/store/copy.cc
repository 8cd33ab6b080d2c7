#include "platform/store/copy.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/store/paths.h"
#include "platform/store/table.h"
#include "platform/store/transfer/sdf.h"
#include "platform/store/transfer/transfer_field_text.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/text/format.h"

namespace qel::store {

namespace {

// A chosen field: its descriptor in the new structure and its number in the table.
struct Chosen {
  Structure fields;
  std::vector<int> index;
};

bool choose_fields(Session& s, const Table& t, const std::vector<std::string>& names, Chosen& out,
                   const char* statement) {
  if (names.empty()) {
    out.fields = t.fields();
    for (size_t i = 0; i < out.fields.size(); ++i) out.index.push_back(static_cast<int>(i));
    return true;
  }
  for (const std::string& n : names) {
    int i = t.field_index(n);
    if (i < 0) {
      s.errors().raise(err::kFieldNotFound, "Nie znaleziono pola " + text::upper(n) + ".",
                       statement);
      return false;
    }
    out.fields.push_back(t.fields()[static_cast<size_t>(i)]);
    out.index.push_back(i);
  }
  return true;
}

WorkArea* need_area(Session& s, std::string_view alias, const char* statement) {
  WorkArea* wa = s.area(alias);
  if (wa) return wa;
  if (alias.empty())
    s.errors().raise(err::kNoTable, {}, statement);
  else
    s.errors().raise(err::kAliasNotFound, "Nie znaleziono aliasu " + text::upper(alias) + ".",
                     statement);
  return nullptr;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) || a.lexically_normal() == b.lexically_normal();
}

bool open_in_session(Session& s, const std::filesystem::path& p) {
  for (int n : s.used_areas())
    if (same_file(s.area(n)->table->path(), p)) return true;
  return false;
}

// The older format's nearest field for one the current format has.
bool older_field(FieldDef& f) {
  f.flags = 0;
  switch (f.type) {
    case 'T':
      f.type = 'D', f.len = 8;
      return true;
    case 'I':
      f.type = 'N', f.len = 11, f.dec = 0;
      return true;
    case 'Y':
      f.type = 'N', f.len = 20, f.dec = 4;
      return true;
    case 'B':
      f.type = 'N', f.len = 20;
      return true;
    case 'V':
      f.type = 'C';
      return true;
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
    case 'M':
      return true;
    default:
      return false;
  }
}

void narrow_to_older(Chosen& c) {
  Chosen out;
  for (size_t k = 0; k < c.fields.size(); ++k) {
    FieldDef f = c.fields[k];
    if (!older_field(f)) continue;
    out.fields.push_back(f);
    out.index.push_back(c.index[k]);
  }
  c = std::move(out);
}

transfer::Row row_of(const Table& t, const Chosen& c) {
  transfer::Row row;
  row.reserve(c.index.size());
  for (int i : c.index) row.push_back(t.get(i));
  return row;
}

// Every field as it stands, into a table laid out as the source: records
// go over byte for byte, gathered into runs written at once.
bool copy_whole_records(Session& s, WorkArea& wa, Table& dest, RecordWalk& walk) {
  constexpr size_t kRunBytes = size_t{256} << 10;
  const Table& src = *wa.table;
  const size_t len = src.record_length();
  // An error handler may close the source during the walk.
  const int number = wa.number;
  const uint64_t opening = wa.opening;
  std::string run;
  run.reserve(kRunBytes + len);
  const int before = s.errors().count();
  while (walk.next()) {
    if (!s.still_open(number, opening)) return false;
    const std::string_view raw = src.raw();
    if (raw.size() != len || s.errors().count() != before) return false;
    run.append(raw);
    if (run.size() >= kRunBytes) {
      if (!dest.append_records(run, src)) return false;
      run.clear();
    }
  }
  if (walk.failed() || !s.still_open(number, opening)) return false;
  return run.empty() || dest.append_records(run, src);
}

bool copy_records(Session& s, WorkArea& wa, Table& dest, const Chosen& c, RecordWalk& walk,
                  bool convert) {
  const Structure& from = wa.table->fields();
  if (!convert && c.index.size() == from.size() && dest.same_layout(*wa.table) &&
      std::is_sorted(c.index.begin(), c.index.end()) &&
      std::adjacent_find(c.index.begin(), c.index.end()) == c.index.end())
    return copy_whole_records(s, wa, dest, walk);
  int before = s.errors().count();
  while (walk.next()) {
    std::vector<std::pair<int, Value>> assign;
    for (size_t k = 0; k < c.index.size(); ++k) {
      Value v = wa.table->get(c.index[k]);
      if (convert) v = convert_for_field(v, from[static_cast<size_t>(c.index[k])], c.fields[k]);
      assign.emplace_back(static_cast<int>(k), std::move(v));
    }
    // A field that failed to read (a damaged memo) is not copied as blank.
    if (s.errors().count() != before) return false;
    if (!dest.append_blank() || !dest.replace(assign)) return false;
    if (wa.table->deleted() && !dest.set_deleted(true)) return false;
  }
  return !walk.failed();
}

bool copy_to_table(Session& s, WorkArea& wa, const std::filesystem::path& dest,
                   const CopySpec& spec, Chosen& c, RecordWalk& walk) {
  if (same_file(wa.table->path(), dest) || open_in_session(s, dest)) {
    s.errors().raise(err::kFileInUse, "Plik '" + dest.filename().string() + "' jest używany.",
                     "COPY TO " + dest.string());
    return false;
  }
  CreateOptions co;
  co.clock = &s.context().clock();
  co.code_page = wa.table->code_page();
  bool older = spec.type == CopyType::Fox2x;
  if (older) {
    co.format = TableFormat::FoxPro2;
    co.code_page = spec.code_page;
    narrow_to_older(c);
  }
  co.sync_at_close = spec.force_to_disk;
  remove_table_files(dest);
  std::unique_ptr<Table> t = Table::create(dest, c.fields, s.errors(), co);
  if (!t) return false;
  const auto done = [&] { return spec.force_to_disk ? t->flush() : t->write_out(); };
  if (spec.structure_only) return done();
  bool ok = copy_records(s, wa, *t, c, walk, older);
  return done() && ok;
}

}  // namespace

bool WholeTable::next() {
  if (!started_) {
    started_ = true;
    if (!s_.go_top(alias_)) return failed_ = true, false;
  } else if (s_.eof(alias_)) {
    return false;
  } else if (!s_.skip(1, alias_)) {
    return failed_ = true, false;
  }
  return !s_.eof(alias_);
}

std::filesystem::path copy_destination(Session& s, const std::string& name, CopyType type) {
  const char* ext = type == CopyType::Xl5                                  ? ".xls"
                    : type == CopyType::Sdf || type == CopyType::Delimited ? ".txt"
                                                                           : ".dbf";
  return find_case_insensitive(with_default_ext(native_path(s.context().data_dir(), name), ext));
}

bool copy_to(Session& s, std::string_view alias, const std::filesystem::path& dest,
             const CopySpec& spec) {
  WorkArea* wa = need_area(s, alias, "COPY TO");
  if (!wa) return false;
  Chosen c;
  if (!choose_fields(s, *wa->table, spec.fields, c, "COPY TO")) return false;
  WholeTable whole(s, *wa);
  RecordWalk& walk = spec.walk ? *spec.walk : whole;
  if (spec.type == CopyType::Table || spec.type == CopyType::Fox2x)
    return copy_to_table(s, *wa, dest, spec, c, walk);
  Table& t = *wa->table;
  transfer::RowSource rows = [&](transfer::Row& row) {
    if (!walk.next()) return false;
    row = row_of(t, c);
    return true;
  };
  transfer::WriteOptions wo;
  wo.code_page = spec.code_page;
  bool ok = false;
  if (spec.type == CopyType::Sdf)
    ok = transfer::copy_to_sdf(dest, c.fields, rows, s.errors(), wo);
  else if (spec.type == CopyType::Delimited)
    ok = transfer::copy_to_delimited(dest, c.fields, rows, spec.delimiters, s.errors(), wo);
  else
    ok = transfer::copy_to_xl5(dest, c.fields, rows, s.errors());
  return ok && !walk.failed();
}

// --- APPEND FROM

Value convert_for_field(const Value& v, const FieldDef& from, const FieldDef& to) {
  if (v.is_null()) return to.nullable() ? Value() : transfer::empty_value(to);
  switch (to.type) {
    case 'C':
    case 'V':
    case 'M':
      if (v.is_text()) return v;
      return Value(transfer::delimited_text(v, from));
    case 'N':
    case 'F':
    case 'B':
    case 'Y':
    case 'I':
      if (v.is_number()) return v;
      if (v.is_text()) return Value(text::val(v.text()), to.dec);
      return Value(0.0, to.dec);
    case 'D':
      if (v.is_date()) return v;
      if (v.is_datetime()) return Value(v.datetime().date());
      break;
    case 'T':
      if (v.is_datetime()) return v;
      if (v.is_date()) return Value(DateTime(v.date(), 0));
      break;
    case 'L':
      if (v.is_logical()) return v;
      if (v.is_number()) return Value(v.number() != 0);
      break;
    default:
      return v.kind() == transfer::empty_value(to).kind() ? v : transfer::empty_value(to);
  }
  if (v.is_text()) return transfer::value_from_text(v.text(), to, transfer::DateOrder::Ymd);
  return transfer::empty_value(to);
}

namespace {

// The fields of the destination that are filled, with their numbers.
bool dest_fields(Session& s, const Table& t, const AppendSpec& spec, Chosen& c) {
  return choose_fields(s, t, spec.fields, c, "APPEND FROM");
}

// Opens the source shared in a free area; closes it and reselects on leaving.
class SourceArea {
 public:
  SourceArea(Session& s) : s_(s), keep_(s.current()) {}
  ~SourceArea() {
    if (area_) s_.close(area_);
    s_.select(keep_);
  }
  WorkArea* open(const std::filesystem::path& p) {
    UseOptions uo;
    uo.alias = "_APPEND_FROM";
    uo.again = true;
    uo.area = -1;
    if (!s_.use(p, uo)) return nullptr;
    area_ = s_.current();
    return s_.cur();
  }

 private:
  Session& s_;
  int keep_;
  int area_ = 0;
};

bool append_table(Session& s, WorkArea& dest, const std::string& source, const AppendSpec& spec,
                  const Chosen& c) {
  std::filesystem::path p = s.resolve_table_path(source);
  std::string dest_alias = dest.alias;
  Table& out = *dest.table;
  SourceArea src_area(s);
  WorkArea* src = src_area.open(p);
  if (!src) return false;
  std::vector<int> from;  // source field per chosen field, -1 when it has none
  for (const FieldDef& f : c.fields) from.push_back(src->table->field_index(f.name));
  uint32_t count = src->table->refresh();  // appending to itself stops at the old end
  for (uint32_t r = 1; r <= count; ++r) {
    if (!s.go(r, src->alias)) return false;
    if (s.deleted_hidden && src->table->deleted()) continue;
    if (spec.condition) {
      std::optional<bool> take = spec.condition();
      if (!take) return false;
      if (!*take) continue;
    }
    std::vector<std::pair<int, Value>> assign;
    for (size_t k = 0; k < c.fields.size(); ++k) {
      if (from[k] < 0) continue;
      const FieldDef& sf = src->table->fields()[static_cast<size_t>(from[k])];
      assign.emplace_back(c.index[k], convert_for_field(src->table->get(from[k]), sf, c.fields[k]));
    }
    if (!s.append_blank(dest_alias) || !out.replace(assign)) return false;
    if (src->table->deleted() && !out.set_deleted(true)) return false;
  }
  return true;
}

bool append_text(Session& s, WorkArea& dest, const std::string& source, const AppendSpec& spec,
                 const Chosen& c) {
  const char* ext = spec.type == AppendType::Xls ? ".xls" : ".txt";
  std::filesystem::path p =
      find_case_insensitive(with_default_ext(native_path(s.context().data_dir(), source), ext));
  std::string alias = dest.alias;
  Table& out = *dest.table;
  bool ok = true;
  transfer::RowSink sink = [&](transfer::Row& row) {
    std::vector<std::pair<int, Value>> assign;
    for (size_t k = 0; k < c.fields.size() && k < row.size(); ++k)
      if (transfer::transferred(c.fields[k])) assign.emplace_back(c.index[k], std::move(row[k]));
    ok = s.append_blank(alias) && out.replace(assign);
    return ok;
  };
  bool read = false;
  if (spec.type == AppendType::Sdf)
    read = transfer::append_from_sdf(p, c.fields, sink, s.errors(), spec.read);
  else if (spec.type == AppendType::Delimited)
    read =
        transfer::append_from_delimited(p, c.fields, sink, spec.delimiters, s.errors(), spec.read);
  else
    read = transfer::append_from_xls(p, c.fields, sink, s.errors(), spec.read);
  return read && ok;
}

}  // namespace

bool append_from(Session& s, std::string_view alias, const std::string& source,
                 const AppendSpec& spec) {
  WorkArea* wa = need_area(s, alias, "APPEND FROM");
  if (!wa) return false;
  Chosen c;
  if (!dest_fields(s, *wa->table, spec, c)) return false;
  if (spec.type == AppendType::Table) return append_table(s, *wa, source, spec, c);
  return append_text(s, *wa, source, spec, c);
}

}  // namespace qel::store
