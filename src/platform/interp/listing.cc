/*
 * Builds the text lines for record listings and for a table's structure. field_column() fixes a
 * column's heading, width and alignment once; heading_line() and record_line() then lay out their
 * cells with the same put() and the same one-blank gaps, which keeps them aligned. field_cell()
 * turns a value into the text for such a cell, and its results are meant to fit the widths from
 * field_width(). Lines are returned without a line end.
 */
#include "platform/interp/listing.h"

#include <algorithm>

#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::interp {

namespace {

bool numeric(char t) {
  return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B';
}

// Pads by characters, not bytes, so accented letters don't shift the columns. A cell wider than
// its column is written whole and pushes the rest along. Width 5 turns 42 into three blanks and 42
// when right is set.
void put(std::string& line, std::string_view cell, size_t width, bool right) {
  size_t n = text::length(cell);
  if (right && n < width) line.append(width - n, ' ');
  line += cell;
  if (!right && n < width) line.append(width - n, ' ');
}

std::string rtrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// An unknown code is shown as its own letter, so a damaged or unusual structure can still be
// listed.
std::string type_name(char t) {
  switch (t) {
    case 'C':
      return "Character";
    case 'N':
      return "Numeric";
    case 'F':
      return "Float";
    case 'D':
      return "Date";
    case 'T':
      return "DateTime";
    case 'L':
      return "Logical";
    case 'M':
      return "Memo";
    case 'I':
      return "Integer";
    case 'Y':
      return "Currency";
    case 'B':
      return "Double";
    case 'G':
      return "General";
    case 'V':
      return "Varchar";
    case 'Q':
      return "Varbinary";
    case 'W':
      return "Blob";
    default:
      return std::string(1, t);
  }
}

std::string code_page_number(text::CodePage cp) {
  switch (cp) {
    case text::CodePage::Win1250:
      return "1250";
    case text::CodePage::Cp852:
      return "852";
    case text::CodePage::Mazovia:
      return "620";
    default:
      return "0";
  }
}

}  // namespace

// Widths follow what field_cell() writes: 11 holds -2147483648, the longest 32-bit integer, and 4
// holds memo or blob. Types sized by their length get at least 1.
size_t field_width(const store::FieldDef& f) {
  switch (f.type) {
    case 'D':
      return 10;
    case 'T':
      return 19;
    case 'L':
      return 3;
    case 'M':
    case 'G':
    case 'W':
      return 4;
    case 'I':
      return 11;
    case 'Y':
      return 21;
    case 'B':
      return 20;
    default:
      return static_cast<size_t>(std::max(f.len, 1));
  }
}

std::string field_cell(const store::FieldDef& f, const Value& v) {
  // Tested before the switch, whose branches read the value as a number or a text.
  if (v.is_null()) return ".NULL.";
  switch (f.type) {
    case 'N':
    case 'F':
      return text::fixed(v.number(), f.len, f.dec);
    case 'I':
      return text::fixed(v.number(), 11, 0);
    case 'Y':
      return text::number_text(v.number(), 4);
    case 'B':
      return text::number_text(v.number(), f.dec);
    case 'M':
      // Only the first letter tells the two apart: lower case for an empty field, a capital for
      // one with content. The content itself is not listed.
      return v.text().empty() ? "memo" : "Memo";
    case 'G':
      return v.text().empty() ? "gen" : "Gen";
    case 'W':
    case 'Q':
      return v.text().empty() ? "blob" : "Blob";
    default:
      return text::display(v);
  }
}

Column field_column(const store::Structure& fields, int i) {
  const store::FieldDef& f = fields[static_cast<size_t>(i)];
  Column c;
  c.heading = f.name;
  c.field = i;
  c.right = numeric(f.type);
  // A long name widens the column: a logical field called ACTIVE gets max(3, 6) = 6.
  c.width = std::max(field_width(f), text::length(c.heading));
  return c;
}

std::string heading_line(const std::vector<Column>& cols, bool numbers) {
  // Nine characters, matching the prefix in record_line(): 7 for the number, a blank and the
  // deletion mark.
  std::string line = numbers ? "Record#  " : "";
  for (size_t k = 0; k < cols.size(); ++k) {
    if (k) line += ' ';
    put(line, cols[k].heading, cols[k].width, cols[k].right);
  }
  return rtrimmed(std::move(line));
}

std::string record_line(const std::vector<Column>& cols, const std::vector<std::string>& cells,
                        bool numbers, uint32_t recno, bool deleted) {
  std::string line;
  if (numbers) {
    put(line, std::to_string(recno), 7, true);
    line += ' ';
    line += deleted ? '*' : ' ';
  }
  // Stops at the shorter of the two lists, so a missing cell is never read.
  for (size_t k = 0; k < cols.size() && k < cells.size(); ++k) {
    if (k) line += ' ';
    put(line, cells[k], cols[k].width, cols[k].right);
  }
  return rtrimmed(std::move(line));
}

std::vector<std::string> structure_lines(store::Table& t) {
  std::vector<std::string> out;
  out.push_back("Structure for table:   " + t.path().string());
  // The record count is the one refresh() returns.
  out.push_back("Number of data records: " + text::fixed(t.refresh(), 7, 0));
  out.push_back("Code page:             " + code_page_number(t.code_page()));
  // Spaced by hand to fit the widths used in the loop below; change both together.
  out.push_back("Field  Field Name  Type         Width   Dec  Nulls");
  int n = 0;
  for (const store::FieldDef& f : t.fields()) {
    std::string line;
    put(line, std::to_string(++n), 5, true);
    line += "  ";
    put(line, f.name, 12, false);
    put(line, type_name(f.type), 10, false);
    put(line, std::to_string(f.len), 8, true);
    bool decimals = f.type == 'N' || f.type == 'F' || f.type == 'B';
    // Other types get an empty cell that is still padded to 6, which keeps the Nulls column in
    // place.
    put(line, decimals ? std::to_string(f.dec) : "", 6, true);
    line += "  ";
    line += f.nullable() ? "Yes" : "No";
    out.push_back(line);
  }
  std::string total = "** Total **";
  // The label has 11 characters, and 11 + 26 = 37 is where the Width column ends: 5 + 2 + 12 + 10
  // + 8. The figure is the table's own record length, not a sum made here.
  put(total, std::to_string(t.record_length()), 26, true);
  out.push_back(total);
  return out;
}

}  // namespace qel::interp
