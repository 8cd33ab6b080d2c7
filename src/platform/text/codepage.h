// Code pages of the files the system meets. Inside the program text is
// UTF-8; tables, index keys, *.MEM files and exchange files hold one of
// these. Widths and cuts count characters, not bytes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel::text {

enum class CodePage {
  Win1250,  // tables and settings ("W")
  Cp852,    // older DOS files ("L")
  Mazovia,  // older DOS files ("M"): code page 437 with the Polish letters placed in it
  Plain,    // the 18 Polish letters reduced to plain ones ("N"); other text as ASCII
};

// Bytes in `cp` to UTF-8. Every byte maps to some character (bytes a page
// leaves unassigned to the C1 control of that number; Plain reads bytes
// above 0x7F as Windows-1250).
std::string to_utf8(std::string_view bytes, CodePage cp);
// The same into `out`, replacing what it held and keeping its room.
void to_utf8_into(std::string_view bytes, CodePage cp, std::string& out);
// UTF-8 to bytes in `cp`; a character the page lacks becomes `missing`.
std::string from_utf8(std::string_view utf8, CodePage cp, char missing = '?');

// The code-page mark in byte 29 of a DBF header (0xC8 Windows-1250, 0x64 852, 0 none).
uint8_t dbf_mark(CodePage cp);
std::optional<CodePage> from_dbf_mark(uint8_t mark);

// Character-count helpers over UTF-8 text.
size_t length(std::string_view utf8);
// First `n` characters, last `n`, and `n` characters from position `start` (0-based).
std::string left(std::string_view utf8, size_t n);
std::string right(std::string_view utf8, size_t n);
std::string substr(std::string_view utf8, size_t start, size_t n = std::string_view::npos);
// Exactly `width` characters: cut, or filled with `fill` on the right (pad_right) or left.
std::string pad_right(std::string_view utf8, size_t width, char fill = ' ');
std::string pad_left(std::string_view utf8, size_t width, char fill = ' ');
// Letter case with the Polish letters (ą→Ą …), as UPPER()/LOWER() do.
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);
// Blanks trimmed: leading (ltrim), trailing (rtrim), both (alltrim).
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
std::string alltrim(std::string_view s);
// Both, as a part of `s` (nothing copied).
std::string_view alltrim_view(std::string_view s);

}  // namespace qel::text
