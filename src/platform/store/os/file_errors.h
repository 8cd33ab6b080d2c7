// Polish messages for failures of file operations, naming the file between
// apostrophes (the error handler's repair reads the name from there).
#pragma once
#include <filesystem>
#include <string>

namespace qel::store {

// The file between apostrophes, as messages show it.
std::string quoted_file(const std::filesystem::path& file);
// The message of a failure that any file meets (missing, refused, read-only,
// cannot be created, read or written); others get the number's text with the file.
std::string file_message(int number, const std::filesystem::path& file);

}  // namespace qel::store
