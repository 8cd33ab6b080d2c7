// COPY TO ... TYPE XL5: a table's records as an Excel 5 workbook (.xls) with
// one worksheet named after the file, laid out as biff5_book.h says. Memo
// and other untransferred fields are left out.
#pragma once
#include <filesystem>

#include "platform/core/error.h"
#include "platform/store/field.h"
#include "platform/store/transfer/row.h"

namespace qel::transfer {

// Writes `file` (replacing it). Rows past the sheet's 65535 are not written.
// False after an error was reported (kCannotCreate, kWriteError).
bool copy_to_xl5(const std::filesystem::path& file, const store::Structure& fields,
                 const RowSource& rows, ErrorSink& errors);

}  // namespace qel::transfer
