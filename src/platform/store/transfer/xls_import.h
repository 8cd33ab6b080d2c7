// APPEND FROM ... TYPE XLS: the first worksheet of an Excel workbook
// (97-2003 BIFF8, or Excel 5/95 BIFF5), read through the freexl library.
//
// Every row of the sheet, the first (titles) included, becomes one row;
// spreadsheet columns go to the fields in order (the first column to the
// first transferred field), extra columns are ignored and missing ones leave
// their fields empty. Cell values are converted to the field types: numbers
// and day numbers to numbers, dates and logicals as fits, anything to text.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/error.h"
#include "platform/store/field.h"
#include "platform/store/transfer/row.h"

namespace qel::transfer {

// A cell as the reader gives it, apart from the library that read it.
struct Cell {
  enum class Kind { Empty, Number, Text, Date, DateTime, Time };
  Kind kind = Kind::Empty;
  double number = 0;
  // UTF-8 text; dates as YYYY-MM-DD, date-times YYYY-MM-DD hh:mm:ss, times hh:mm:ss.
  std::string text;
};

// The value a cell gives a field; text cells that hold dates are read in `order`.
Value value_from_cell(const Cell& c, const store::FieldDef& f, DateOrder order);

// Reads `file` into `sink` (opts.code_page is not used: workbooks name their
// own). A missing file reports kFileNotFound; a file that is no readable
// workbook (or is password-protected, or has no sheet) kSpreadsheetFormat.
bool append_from_xls(const std::filesystem::path& file, const store::Structure& fields,
                     const RowSink& sink, ErrorSink& errors, const ReadOptions& opts = {});

}  // namespace qel::transfer
