// A refused stock check: its message, and the error report file in
// c:\tarmel\info (named by the moment, yyyymmddhhmmss.txt) opened for the
// user with the desktop's program for text files.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::stock {

// Shows "Brak możliwości zarejestrowania dokumentu:" with the error text and
// writes the report; `create_folder` makes the folder when it is missing.
// The file written, or an empty path when none was.
std::filesystem::path refuse_stock(Context& cx, const std::string& error, bool create_folder);

}  // namespace qel::stock
