// Failure reports of the index files: one event to the ErrorSink with a
// Polish message naming the file between apostrophes. Which number when:
//   114   the file is no usable index or does not fit what the caller expects
//         (header unreadable, key length out of range or not that of the key kind,
//         an entry missing that the table says is there)
//   2091  the tree inside is damaged (a node out of the file, a cycle of
//         sibling or child pointers, keys out of order, a leaf that does not decode)
//   1683  no tag of that name
//   108   another station holds the index lock for too long
//   1104, 1105, 1102, 1718  reading, writing, creating, writing a read-only file
// Every function returns false so that callers can `return fail(...)`.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/error.h"

namespace qel::cdx {

std::string index_message(int number, const std::filesystem::path& file);
bool report(ErrorSink& errors, int number, const std::filesystem::path& file,
            const std::string& operation);

}  // namespace qel::cdx
