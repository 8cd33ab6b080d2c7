// The workbook stream of an Excel 5 (BIFF5) file with one worksheet: the
// export of COPY TO ... TYPE XL5.
//
// Row 1 holds the field names (lower case), each further row one record.
// Numbers are NUMBER cells (shown as 0.00 for fields of two decimals, in the
// general form otherwise); text is LABEL cells in code page 1250 (without
// trailing blanks, at most 255 characters); dates and date-times are day
// numbers with the built-in date and date-time formats, so spreadsheets see
// real dates (shown in their own date form); logicals are TRUE/FALSE cells; empty text, empty dates
// and nulls leave the cell empty. Column widths follow the fields' widths. A sheet holds 65535 rows
// and 256 columns; what is beyond is not written.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/field.h"
#include "platform/store/transfer/row.h"

namespace qel::transfer {

class Biff5Book {
 public:
  static constexpr size_t kMaxRows = 65535;  // the header row included
  static constexpr size_t kMaxColumns = 256;

  // `columns` are the fields written, in order; rows give one value per column.
  Biff5Book(std::string_view sheet_name, const store::Structure& columns);

  // False (and nothing written) once the sheet is full.
  bool add_row(const Row& row);
  size_t rows() const { return next_row_; }

  // The whole "Book" stream.
  std::string stream() const;

 private:
  void add_names();
  void add_cell(uint16_t col, const Value& v, const store::FieldDef& f);
  void add_label(uint16_t col, std::string_view utf8);
  void add_number(uint16_t col, double v, uint16_t xf);
  uint16_t number_xf(const store::FieldDef& f) const;
  std::string globals(uint32_t sheet_offset) const;
  std::string sheet() const;

  std::string sheet_name_;
  store::Structure columns_;
  std::string cells_;
  size_t next_row_ = 0;
};

}  // namespace qel::transfer
