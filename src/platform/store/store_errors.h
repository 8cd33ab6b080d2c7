// The store's failure reports: one event to the ErrorSink with the number of
// core/error.h and a Polish message naming the file. Every function returns
// false so that callers can `return report_...(...)`.
//
// Which number for which open failure:
//   1     the file does not exist
//   15    the file is no table (too short, unknown type byte)
//   2091  the header is inconsistent (message: "Tabela '<file>' jest uszkodzona.")
//   41    the memo file is missing or its header is invalid
//   3     another handle of this program holds the table and one side is exclusive
//   1705  another process holds it that way, or the system refuses access
//   1718  a write to a table opened read-only (read-only file or OpenOptions)
//   108   the table (FLOCK, or an append) is locked by another station
//   109   the record is locked by another station
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/error.h"

namespace qel::store {

bool report(ErrorSink& errors, int number, const std::filesystem::path& file,
            const std::string& statement);
// The message the store gives for `number` about `file`.
std::string store_message(int number, const std::filesystem::path& file);

}  // namespace qel::store
