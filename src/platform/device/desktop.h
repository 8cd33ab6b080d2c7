// Opening a document or a web address with the program the desktop
// associates with it, as a double click would; the call does not wait.
#pragma once
#include <string>

#include "platform/core/error.h"
#include "platform/device/programs.h"

namespace qel::device {

// `target` is a file path or an address with a scheme ("https://…",
// "mailto:…"). A file that does not exist is error 1 and nothing starts.
bool open_document(ProgramRunner& programs, const std::string& target, ErrorSink& errors,
                   const std::string& opener = "xdg-open");

}  // namespace qel::device
