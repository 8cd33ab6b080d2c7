// Fixed-width text (COPY TO ... TYPE SDF, APPEND FROM ... TYPE SDF).
//
// One record per line, ending CR LF: every transferred field in order, in
// exactly its fixed width (field_text.h), no separators. Reading cuts each
// line by the same widths: a short line leaves its missing fields blank, the
// rest of a long line is ignored, every line (a blank one too) is a row.
// Widths count characters; the file holds them in the given code page.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/store/field.h"
#include "platform/store/transfer/row.h"

namespace qel::transfer {

// One record as a line in `cp`, without its line end.
std::string sdf_line(const store::Structure& fields, const Row& row, text::CodePage cp);

// One line (bytes in opts.code_page, without its end) as a row of `fields`.
Row sdf_row(std::string_view line, const store::Structure& fields, const ReadOptions& opts);

// Every line of `bytes` to `sink`; returns the number of rows given.
size_t read_sdf(std::string_view bytes, const store::Structure& fields, const RowSink& sink,
                const ReadOptions& opts);

// Writes every row of `rows` to `file` (replacing it). False after an error was reported.
bool copy_to_sdf(const std::filesystem::path& file, const store::Structure& fields,
                 const RowSource& rows, ErrorSink& errors, const WriteOptions& opts = {});

// Reads `file` into `sink`. False after an error was reported (kFileNotFound, kReadError).
bool append_from_sdf(const std::filesystem::path& file, const store::Structure& fields,
                     const RowSink& sink, ErrorSink& errors, const ReadOptions& opts = {});

}  // namespace qel::transfer
