#include "platform/device/desktop.h"

#include <cctype>
#include <filesystem>

namespace qel::device {
namespace {

// "scheme:" of two or more letters; "c:" alone is a drive, not a scheme.
bool is_address(const std::string& t) {
  const size_t colon = t.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return std::isalpha(static_cast<unsigned char>(t[0]));
}

}  // namespace

bool open_document(ProgramRunner& programs, const std::string& target, ErrorSink& errors,
                   const std::string& opener) {
  std::error_code ec;
  if (!is_address(target) && !std::filesystem::exists(target, ec)) {
    errors.raise(err::kFileNotFound, error_text(err::kFileNotFound) + " (" + target + ")",
                 "OPEN DOCUMENT", "device");
    return false;
  }
  Command c;
  c.argv = {opener, target};
  return programs.start(c);
}

}  // namespace qel::device
