#include "platform/store/transfer/sdf.h"

#include "platform/store/transfer/transfer_field_text.h"
#include "platform/store/transfer/file_io.h"
#include "platform/store/transfer/text_lines.h"
#include "platform/text/codepage.h"

namespace qel::transfer {
namespace {

constexpr const char* kCopy = "COPY TO TYPE SDF";
constexpr const char* kAppend = "APPEND FROM TYPE SDF";

}  // namespace

std::string sdf_line(const store::Structure& fields, const Row& row, text::CodePage cp) {
  std::string utf8;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!transferred(fields[i])) continue;
    utf8 += fixed_width_text(i < row.size() ? row[i] : Value(), fields[i]);
  }
  return text::from_utf8(utf8, cp);
}

Row sdf_row(std::string_view line, const store::Structure& fields, const ReadOptions& opts) {
  // Every code page here has one byte per character, so widths cut bytes.
  Row row;
  row.reserve(fields.size());
  size_t pos = 0;
  for (const store::FieldDef& f : fields) {
    if (!transferred(f)) {
      row.push_back(empty_value(f));
      continue;
    }
    size_t w = static_cast<size_t>(fixed_width(f));
    std::string_view piece = pos < line.size() ? line.substr(pos, w) : std::string_view();
    pos += w;
    row.push_back(value_from_text(text::to_utf8(piece, opts.code_page), f, opts.date_order));
  }
  return row;
}

size_t read_sdf(std::string_view bytes, const store::Structure& fields, const RowSink& sink,
                const ReadOptions& opts) {
  size_t count = 0;
  for_each_line(bytes, [&](std::string_view line) {
    Row row = sdf_row(line, fields, opts);
    ++count;
    return sink(row);
  });
  return count;
}

bool copy_to_sdf(const std::filesystem::path& file, const store::Structure& fields,
                 const RowSource& rows, ErrorSink& errors, const WriteOptions& opts) {
  OutputFile out(errors, kCopy);
  if (!out.open(file)) return false;
  Row row;
  while (rows(row)) {
    out.write(sdf_line(fields, row, opts.code_page));
    out.write("\r\n");
  }
  if (opts.end_mark) out.write("\x1A");
  return out.close();
}

bool append_from_sdf(const std::filesystem::path& file, const store::Structure& fields,
                     const RowSink& sink, ErrorSink& errors, const ReadOptions& opts) {
  std::string bytes;
  if (!read_whole_file(file, bytes, errors, kAppend)) return false;
  read_sdf(bytes, fields, sink, opts);
  return true;
}

}  // namespace qel::transfer
