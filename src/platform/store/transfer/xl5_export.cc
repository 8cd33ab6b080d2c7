#include "platform/store/transfer/xl5_export.h"

#include <array>
#include <vector>

#include "platform/store/transfer/biff5_book.h"
#include "platform/store/transfer/file_io.h"
#include "platform/store/transfer/ole2_writer.h"

namespace qel::transfer {
namespace {

// The class of an Excel 5 workbook ({00020810-0000-0000-C000-000000000046}).
constexpr std::array<uint8_t, 16> kExcel5Clsid = {0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

}  // namespace

bool copy_to_xl5(const std::filesystem::path& file, const store::Structure& fields,
                 const RowSource& rows, ErrorSink& errors) {
  store::Structure columns;
  std::vector<size_t> source;  // the row position of each column
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!transferred(fields[i])) continue;
    columns.push_back(fields[i]);
    source.push_back(i);
  }
  OutputFile out(errors, "COPY TO TYPE XL5");
  if (!out.open(file)) return false;
  Biff5Book book(file.stem().string(), columns);
  Row row, cells;
  while (rows(row)) {
    cells.clear();
    for (size_t i : source) cells.push_back(i < row.size() ? row[i] : Value());
    if (!book.add_row(cells)) break;
  }
  out.write(ole2_file("Book", book.stream(), kExcel5Clsid));
  return out.close();
}

}  // namespace qel::transfer
