// The Windows-1250 side of program text. Inside the program text is UTF-8,
// but several functions of the library work on the one-byte codes that the
// text has in the system's code page (checksums, scrambles, the letter
// tables): these helpers give those codes and turn codes back into text.
// Every byte value survives the round trip (bytes the page leaves
// unassigned stand for the C1 control of the same number).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qel::shell::lib {

// The Windows-1250 code of one character; -1 when the page lacks it.
int win_code(char32_t c);
// The text's bytes in Windows-1250; a character the page lacks becomes '?'.
std::string win_bytes(std::string_view utf8);
// Program text of Windows-1250 bytes.
std::string from_win_bytes(std::string_view bytes);
// Program text of one Windows-1250 code (0 … 255).
std::string win_char(int code);

// The characters of a UTF-8 text, each as its own view.
std::vector<std::string_view> chars(std::string_view utf8);

}  // namespace qel::shell::lib
