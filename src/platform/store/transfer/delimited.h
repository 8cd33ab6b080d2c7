// Delimited text (COPY TO ... TYPE DELIMITED [WITH ...], APPEND FROM ...
// TYPE DELIMITED).
//
// One record per line, ending CR LF, the transferred fields in order between
// separators. Character fields are enclosed in the quote mark; a quote mark
// inside the text is doubled. Other fields are bare: numbers trimmed, dates
// YYYYMMDD, date-times YYYYMMDDhhmmss, logicals T/F.
//
// Reading takes any field quoted or not: a quoted field runs to the quote
// mark that is followed by a separator or the line end (blanks between are
// skipped), so separators and lone quote marks inside it are text and a
// doubled quote mark is one. A line with fewer fields leaves the rest empty;
// further fields are ignored; every line (a blank one too) is a row.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/store/field.h"
#include "platform/store/transfer/row.h"

namespace qel::transfer {

struct Delimiters {
  char separator = ',';
  char quote = '"';  // '\0': text is not enclosed

  static Delimiters standard() { return {}; }                    // DELIMITED
  static Delimiters with_quote(char q) { return {',', q}; }      // DELIMITED WITH q
  static Delimiters with_tab() { return {'\t', '"'}; }           // DELIMITED WITH TAB
  static Delimiters with_blank() { return {' ', '\0'}; }         // DELIMITED WITH BLANK
  static Delimiters with_character(char c) { return {c, '"'}; }  // WITH CHARACTER c
};

// One record as a line in `cp`, without its line end.
std::string delimited_line(const store::Structure& fields, const Row& row, const Delimiters& d,
                           text::CodePage cp);

// The fields of one line, unquoted, as bytes still in the file's code page.
std::vector<std::string> split_delimited(std::string_view line, const Delimiters& d);

// One line (bytes in opts.code_page, without its end) as a row of `fields`.
Row delimited_row(std::string_view line, const store::Structure& fields, const Delimiters& d,
                  const ReadOptions& opts);

// Every line of `bytes` to `sink`; returns the number of rows given.
size_t read_delimited(std::string_view bytes, const store::Structure& fields, const Delimiters& d,
                      const RowSink& sink, const ReadOptions& opts);

// Writes every row of `rows` to `file` (replacing it). False after an error was reported.
bool copy_to_delimited(const std::filesystem::path& file, const store::Structure& fields,
                       const RowSource& rows, const Delimiters& d, ErrorSink& errors,
                       const WriteOptions& opts = {});

// Reads `file` into `sink`. False after an error was reported (kFileNotFound, kReadError).
bool append_from_delimited(const std::filesystem::path& file, const store::Structure& fields,
                           const RowSink& sink, const Delimiters& d, ErrorSink& errors,
                           const ReadOptions& opts = {});

}  // namespace qel::transfer
