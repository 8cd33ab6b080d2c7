// The peer's tables as wide as ours: every field of our table a column, and
// each row carrying what our record carries (numbers, dates and flags as
// numbers; a memo empty). A narrower peer row reads fewer pages per row than
// ours and makes the comparison unfair. Texts are stored trimmed, as an
// application of the peer would keep them; QEL_BENCH_PEER_PAD=1 stores them
// at their full width of blanks, as our record holds them, to compare.
// Header-only.
#pragma once
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/store/field.h"
#include "platform/text/codepage.h"

namespace qel::bench {

inline bool peer_trims() {
  const char* t = std::getenv("QEL_BENCH_PEER_PAD");
  return !(t && std::string(t) == "1");
}

inline bool is_text_field(const store::FieldDef& f) {
  return f.type == 'C' || f.type == 'V' || f.type == 'Q';
}
inline bool is_memo_field(const store::FieldDef& f) {
  return f.type == 'M' || f.type == 'G' || f.type == 'W';
}

// A text as the peer holds it: trimmed, or padded to the field's width (as
// ours holds it) in the padded form.
inline std::string peer_text(const store::FieldDef& f, std::string v) {
  if (peer_trims()) {
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  }
  if (is_text_field(f) && v.size() < static_cast<size_t>(f.len))
    v.resize(static_cast<size_t>(f.len), ' ');
  return v;
}

// "CREATE TABLE name(col type, ...)" of every field, `key` (lower case)
// made the INTEGER PRIMARY KEY when given.
inline std::string wide_create(const std::string& name, const store::Structure& fields,
                               const std::string& key = {}) {
  std::string sql = "CREATE TABLE " + name + "(";
  for (size_t i = 0; i < fields.size(); ++i) {
    const store::FieldDef& f = fields[i];
    const std::string col = text::lower(f.name);
    sql += (i ? ", " : "") + col;
    if (col == key)
      sql += " INTEGER PRIMARY KEY";
    else if (is_text_field(f) || is_memo_field(f))
      sql += " TEXT";
    else if ((f.type == 'N' || f.type == 'F') && f.dec > 0)
      sql += " REAL";
    else if (f.type == 'Y' || f.type == 'B')
      sql += " REAL";
    else
      sql += " INTEGER";
  }
  return sql + ");";
}

// The column list of `fields`, lower case, comma-separated.
inline std::string wide_columns(const store::Structure& fields, const std::string& prefix = {}) {
  std::string out;
  for (const store::FieldDef& f : fields)
    out += (out.empty() ? "" : ", ") + prefix + text::lower(f.name);
  return out;
}

// One INSERT of every column: the values set by name, every other column
// its blank (see peer_text), then run and ready for the next row.
class WideInsert {
 public:
  WideInsert(sqlite3* db, const std::string& table, const store::Structure& fields)
      : fields_(fields), set_(fields.size(), false), trims_(peer_trims()) {
    for (const store::FieldDef& f : fields) names_.push_back(text::lower(f.name));
    std::string marks;
    for (size_t i = 0; i < fields.size(); ++i) marks += i ? ",?" : "?";
    const std::string sql =
        "INSERT INTO " + table + "(" + wide_columns(fields) + ") VALUES(" + marks + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    for (size_t i = 0; i < fields.size(); ++i) blanks_.push_back(peer_text(fields[i], ""));
  }
  ~WideInsert() { sqlite3_finalize(st_); }
  WideInsert(const WideInsert&) = delete;
  WideInsert& operator=(const WideInsert&) = delete;

  // A column's place, found once where rows are many.
  int at(const char* name) const {
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i);
    std::fprintf(stderr, "no field %s in the peer's table\n", name);
    std::exit(1);
  }
  template <typename V>
  WideInsert& set(const char* name, const V& v) {
    return set(at(name), v);
  }
  WideInsert& set(int i, double v) {
    sqlite3_bind_double(st_, i + 1, v);
    set_[i] = true;
    return *this;
  }
  WideInsert& set(int i, int v) {
    sqlite3_bind_int(st_, i + 1, v);
    set_[i] = true;
    return *this;
  }
  WideInsert& set(int i, const std::string& v) {
    std::string t = v;
    if (trims_) {
      while (!t.empty() && t.back() == ' ') t.pop_back();
    } else if (is_text_field(fields_[i]) && t.size() < static_cast<size_t>(fields_[i].len)) {
      t.resize(static_cast<size_t>(fields_[i].len), ' ');
    }
    sqlite3_bind_text(st_, i + 1, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    set_[i] = true;
    return *this;
  }
  WideInsert& set(int i, const char* v) { return set(i, std::string(v)); }
  // A value of another statement's column as it is.
  WideInsert& set_value(int i, sqlite3_value* v) {
    sqlite3_bind_value(st_, i + 1, v);
    set_[i] = true;
    return *this;
  }
  void run() {
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (set_[i]) continue;
      const store::FieldDef& f = fields_[i];
      if (is_text_field(f) || is_memo_field(f))
        sqlite3_bind_text(st_, static_cast<int>(i) + 1, blanks_[i].c_str(),
                          static_cast<int>(blanks_[i].size()), SQLITE_STATIC);
      else
        sqlite3_bind_int(st_, static_cast<int>(i) + 1, 0);
    }
    if (sqlite3_step(st_) != SQLITE_DONE) {
      std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(sqlite3_db_handle(st_)));
      std::exit(1);
    }
    sqlite3_reset(st_);
    std::fill(set_.begin(), set_.end(), false);
  }

 private:
  store::Structure fields_;
  std::vector<std::string> names_;
  std::vector<bool> set_;
  bool trims_;
  std::vector<std::string> blanks_;
  sqlite3_stmt* st_ = nullptr;
};

// The bytes a record of `fields` takes in our table (the deletion flag
// included), for the line telling both widths.
inline size_t record_bytes(const store::Structure& fields) {
  size_t n = 1;
  for (const store::FieldDef& f : fields) n += static_cast<size_t>(f.len);
  return n;
}

// The average bytes of a row of `table` on the peer's pages (dbstat, when
// the build has it; -1 when not).
inline double peer_row_bytes(sqlite3* db, const std::string& table) {
  sqlite3_stmt* st = nullptr;
  double out = -1;
  const std::string sql =
      "SELECT sum(payload) * 1.0 / max(sum(ncell), 1) FROM dbstat WHERE name='" + table +
      "' AND pagetype='leaf'";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    out = sqlite3_column_double(st, 0);
  sqlite3_finalize(st);
  return out;
}

}  // namespace qel::bench
