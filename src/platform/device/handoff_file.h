// Files exchanged with outside programs (label files, fiscal requests,
// answer files). A file is written whole into a new file beside it and
// then renamed over the name, so a program watching for it never reads
// half a file. Bytes are written as given: the caller converts text to
// the code page the exchange prescribes.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace qel::device {

bool write_whole(const std::filesystem::path& p, std::string_view bytes, ErrorSink& errors);
// The whole file; nullopt (error reported) when it cannot be read.
std::optional<std::string> read_whole(const std::filesystem::path& p, ErrorSink& errors);
// True when the file is gone afterwards, also when it never was.
bool remove_file(const std::filesystem::path& p, ErrorSink& errors);
bool file_exists(const std::filesystem::path& p);
// A new, empty file of a unique name in the system's temporary folder,
// e.g. for a print job; nullopt (error reported) when none can be made.
std::optional<std::filesystem::path> make_temp_file(std::string_view prefix,
                                                    std::string_view suffix, ErrorSink& errors);

}  // namespace qel::device
