#include "platform/store/transfer/delimited.h"

#include "platform/store/transfer/transfer_field_text.h"
#include "platform/store/transfer/file_io.h"
#include "platform/store/transfer/text_lines.h"
#include "platform/text/codepage.h"

namespace qel::transfer {
namespace {

constexpr const char* kCopy = "COPY TO TYPE DELIMITED";
constexpr const char* kAppend = "APPEND FROM TYPE DELIMITED";

void append_quoted(std::string& out, std::string_view s, char quote) {
  out += quote;
  for (char c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
}

// Reads the quoted field whose opening mark is at `pos`; returns the position
// of the separator after it (or the line's end).
size_t read_quoted(std::string_view line, size_t pos, const Delimiters& d, std::string& out) {
  size_t i = pos + 1;
  while (true) {
    size_t q = line.find(d.quote, i);
    if (q == std::string_view::npos) {
      out.append(line.substr(i));
      return line.size();
    }
    out.append(line.substr(i, q - i));
    if (q + 1 < line.size() && line[q + 1] == d.quote) {
      out += d.quote;
      i = q + 2;
      continue;
    }
    size_t k = q + 1;
    while (k < line.size() && line[k] == ' ' && d.separator != ' ') ++k;
    if (k == line.size() || line[k] == d.separator) return k;
    out += d.quote;  // a lone mark inside the text
    i = q + 1;
  }
}

// Position of the opening quote mark when the field at `pos` is quoted.
bool opens_quoted(std::string_view line, size_t& pos, const Delimiters& d) {
  if (d.quote == '\0') return false;
  size_t k = pos;
  while (k < line.size() && line[k] == ' ' && d.separator != ' ') ++k;
  if (k < line.size() && line[k] == d.quote) {
    pos = k;
    return true;
  }
  return false;
}

}  // namespace

std::string delimited_line(const store::Structure& fields, const Row& row, const Delimiters& d,
                           text::CodePage cp) {
  std::string utf8;
  bool first = true;
  for (size_t i = 0; i < fields.size(); ++i) {
    const store::FieldDef& f = fields[i];
    if (!transferred(f)) continue;
    if (!first) utf8 += d.separator;
    first = false;
    std::string s = delimited_text(i < row.size() ? row[i] : Value(), f);
    if (d.quote != '\0' && quoted_in_delimited(f))
      append_quoted(utf8, s, d.quote);
    else
      utf8 += s;
  }
  return text::from_utf8(utf8, cp);
}

std::vector<std::string> split_delimited(std::string_view line, const Delimiters& d) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    std::string field;
    size_t start = pos;
    if (opens_quoted(line, start, d)) {
      pos = read_quoted(line, start, d, field);
    } else {
      size_t stop = line.find(d.separator, pos);
      if (stop == std::string_view::npos) stop = line.size();
      field.assign(line.substr(pos, stop - pos));
      pos = stop;
    }
    out.push_back(std::move(field));
    if (pos >= line.size()) break;
    ++pos;  // the separator; one after the last starts an empty field
  }
  return out;
}

Row delimited_row(std::string_view line, const store::Structure& fields, const Delimiters& d,
                  const ReadOptions& opts) {
  std::vector<std::string> pieces = split_delimited(line, d);
  Row row;
  row.reserve(fields.size());
  size_t next = 0;
  for (const store::FieldDef& f : fields) {
    if (!transferred(f) || next >= pieces.size()) {
      row.push_back(empty_value(f));
      continue;
    }
    row.push_back(
        value_from_text(text::to_utf8(pieces[next++], opts.code_page), f, opts.date_order));
  }
  return row;
}

size_t read_delimited(std::string_view bytes, const store::Structure& fields, const Delimiters& d,
                      const RowSink& sink, const ReadOptions& opts) {
  size_t count = 0;
  for_each_line(bytes, [&](std::string_view line) {
    Row row = delimited_row(line, fields, d, opts);
    ++count;
    return sink(row);
  });
  return count;
}

bool copy_to_delimited(const std::filesystem::path& file, const store::Structure& fields,
                       const RowSource& rows, const Delimiters& d, ErrorSink& errors,
                       const WriteOptions& opts) {
  OutputFile out(errors, kCopy);
  if (!out.open(file)) return false;
  Row row;
  while (rows(row)) {
    out.write(delimited_line(fields, row, d, opts.code_page));
    out.write("\r\n");
  }
  if (opts.end_mark) out.write("\x1A");
  return out.close();
}

bool append_from_delimited(const std::filesystem::path& file, const store::Structure& fields,
                           const RowSink& sink, const Delimiters& d, ErrorSink& errors,
                           const ReadOptions& opts) {
  std::string bytes;
  if (!read_whole_file(file, bytes, errors, kAppend)) return false;
  read_delimited(bytes, fields, d, sink, opts);
  return true;
}

}  // namespace qel::transfer
