// The confirmation code that guards the command console: an installation
// setting (line_kod_wp, "ble ble" when the installation names none). The
// typed text confirms when it begins with the code, letter case ignored and
// nothing trimmed; the answer is the public glob_tak.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

inline constexpr std::string_view kConsoleCodeSetting = "line_kod_wp";
inline constexpr std::string_view kConsoleCodeDefault = "ble ble";

std::string console_code(Context& cx);

// Does `typed` begin with `code` (upper case both, character by character)?
bool code_matches(std::string_view typed, std::string_view code);

// tak_nie(ops, code): glob_tak false, then the confirmation dialog titled
// `ops`; true (and glob_tak true) once the right code is typed. The shell's
// dialog when it is registered; otherwise the dialog service asks again
// after a wrong code until the code comes or the user gives up.
bool ask_code(Context& cx, const std::string& ops, const std::string& code);

}  // namespace qel::data
