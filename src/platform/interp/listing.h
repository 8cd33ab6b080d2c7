// The layout of LIST and DISPLAY: a heading line, then one line per record
// with the record number right-aligned in 7 places ("Record#"), a '*' for a
// deleted record, and the columns one blank apart, each as wide as its
// field (or its heading, when longer). Text is left-aligned, numbers right.
// Trailing blanks are dropped from every line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/expr/expression.h"
#include "platform/store/field.h"
#include "platform/store/session.h"

namespace qel::interp {

struct Column {
  std::string heading;
  int field = -1;  // a field of the listed area, or
  std::optional<expr::Expression> expr;
  size_t width = 0;
  bool right = false;
};

// A field's value as LIST shows it (numbers in the field's width, memos as
// "Memo"/"memo", dates YYYY.MM.DD, logicals .T./.F.).
std::string field_cell(const store::FieldDef& f, const Value& v);
// The width of a field's column before the heading is considered.
size_t field_width(const store::FieldDef& f);
// A field's column.
Column field_column(const store::Structure& fields, int i);

// The heading line; `numbers` adds the record number column.
std::string heading_line(const std::vector<Column>& cols, bool numbers);
// One record's line from its cells (one per column).
std::string record_line(const std::vector<Column>& cols, const std::vector<std::string>& cells,
                        bool numbers, uint32_t recno, bool deleted);

// The lines of DISPLAY STRUCTURE for an open table.
std::vector<std::string> structure_lines(store::Table& t);

}  // namespace qel::interp
