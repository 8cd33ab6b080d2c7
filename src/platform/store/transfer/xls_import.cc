#include "platform/store/transfer/xls_import.h"

#include <freexl.h>

#include "platform/store/transfer/excel_dates.h"
#include "platform/store/transfer/transfer_field_text.h"
#include "platform/store/transfer/file_io.h"
#include "platform/store/transfer/workbook_check.h"
#include "platform/text/format.h"

namespace qel::transfer {
namespace {

constexpr const char* kAppend = "APPEND FROM TYPE XLS";

// Closes the workbook on every way out.
class Workbook {
 public:
  ~Workbook() {
    if (handle_) freexl_close(handle_);
  }
  bool open(const std::filesystem::path& p) {
    return freexl_open(p.c_str(), &handle_) == FREEXL_OK && handle_ != nullptr;
  }
  const void* get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
};

Cell to_cell(const FreeXL_CellValue& v) {
  Cell c;
  switch (v.type) {
    case FREEXL_CELL_INT:
      c.kind = Cell::Kind::Number;
      c.number = v.value.int_value;
      break;
    case FREEXL_CELL_DOUBLE:
      c.kind = Cell::Kind::Number;
      c.number = v.value.double_value;
      break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      c.kind = Cell::Kind::Text;
      break;
    case FREEXL_CELL_DATE:
      c.kind = Cell::Kind::Date;
      break;
    case FREEXL_CELL_DATETIME:
      c.kind = Cell::Kind::DateTime;
      break;
    case FREEXL_CELL_TIME:
      c.kind = Cell::Kind::Time;
      break;
    default:
      return c;
  }
  if (c.kind != Cell::Kind::Number && v.value.text_value) c.text = v.value.text_value;
  return c;
}

Value number_value(const Cell& c, const store::FieldDef& f) {
  switch (c.kind) {
    case Cell::Kind::Number:
      return Value(c.number, number_decimals(f));
    case Cell::Kind::Date:
    case Cell::Kind::DateTime: {
      auto t = parse_datetime(c.text, DateOrder::Ymd);
      double serial = t ? excel_serial(*t).value_or(0) : 0;
      return Value(serial, number_decimals(f));
    }
    default:
      return value_from_text(c.text, f, DateOrder::Ymd);
  }
}

Value text_value(const Cell& c, const store::FieldDef& f) {
  std::string s = c.text;
  if (c.kind == Cell::Kind::Number) s = text::display(Value(c.number));
  if (c.kind == Cell::Kind::Date || c.kind == Cell::Kind::DateTime) {
    auto t = parse_datetime(c.text, DateOrder::Ymd);
    if (t && c.kind == Cell::Kind::Date) s = text::dtoc(t->date());
    if (t && c.kind == Cell::Kind::DateTime) s = text::ttoc(*t);
  }
  return value_from_text(s, f, DateOrder::Ymd);
}

}  // namespace

Value value_from_cell(const Cell& c, const store::FieldDef& f, DateOrder order) {
  if (!transferred(f) || c.kind == Cell::Kind::Empty) return empty_value(f);
  if (is_number_type(f.type)) return number_value(c, f);
  bool dated = c.kind == Cell::Kind::Date || c.kind == Cell::Kind::DateTime;
  switch (f.type) {
    case 'D':
      if (c.kind == Cell::Kind::Number) return Value(date_from_serial(c.number));
      if (c.kind == Cell::Kind::Time) return empty_value(f);
      return value_from_text(c.text, f, dated ? DateOrder::Ymd : order);
    case 'T':
      if (c.kind == Cell::Kind::Number) return Value(datetime_from_serial(c.number));
      if (c.kind == Cell::Kind::Time) return empty_value(f);
      return value_from_text(c.text, f, dated ? DateOrder::Ymd : order);
    case 'L':
      if (c.kind == Cell::Kind::Number) return Value(c.number != 0);
      return value_from_text(c.text, f, order);
    default:
      return text_value(c, f);
  }
}

bool append_from_xls(const std::filesystem::path& file, const store::Structure& fields,
                     const RowSink& sink, ErrorSink& errors, const ReadOptions& opts) {
  std::string bytes;
  if (!read_whole_file(file, bytes, errors, kAppend)) return false;
  Workbook book;
  unsigned int sheets = 0, password = 0;
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (!safe_for_freexl(bytes) || !book.open(file) ||
      freexl_get_info(book.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != 0 ||
      freexl_get_info(book.get(), FREEXL_BIFF_PASSWORD, &password) != 0 || sheets == 0 ||
      password == FREEXL_BIFF_OBFUSCATED || freexl_select_active_worksheet(book.get(), 0) != 0 ||
      freexl_worksheet_dimensions(book.get(), &rows, &columns) != 0) {
    errors.raise(err::kSpreadsheetFormat, {}, file.string(), kAppend);
    return false;
  }
  for (unsigned int r = 0; r < rows; ++r) {
    Row row;
    row.reserve(fields.size());
    unsigned short col = 0;
    for (const store::FieldDef& f : fields) {
      Cell cell;
      FreeXL_CellValue v;
      if (transferred(f) && col < columns &&
          freexl_get_cell_value(book.get(), r, col++, &v) == FREEXL_OK)
        cell = to_cell(v);
      row.push_back(value_from_cell(cell, f, opts.date_order));
    }
    if (!sink(row)) break;
  }
  return true;
}

}  // namespace qel::transfer
