// Reading a layout file (XML, see README.md). A file that is missing is
// error 1; one that breaks the format is error 10 with the file, the line
// and what is wrong in the message. Unknown elements and attributes are
// errors too, so that a misspelt attribute never silently does nothing.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/error.h"
#include "platform/report/layout.h"

namespace qel::report {

std::optional<Layout> read_layout(const std::filesystem::path& file, ErrorSink& errors);
// The same from text; `name` stands for the file in messages, `folder` is
// where pictures are found.
std::optional<Layout> parse_layout(std::string_view xml, ErrorSink& errors,
                                   std::string_view name = "layout",
                                   const std::filesystem::path& folder = {});

}  // namespace qel::report
