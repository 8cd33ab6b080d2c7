// Index key bytes from values, as the compact index format keeps them, so
// that comparing keys byte by byte (memcmp) gives the order of the values:
//   Character  the text in the table's code page, cut or filled with spaces to the key length
//   Numeric    8-byte IEEE double, big-endian; >= 0: top bit set; < 0: every bit inverted
//   Date       the Julian day number as such a double (the empty date is day 0)
//   DateTime   Julian day plus the fraction of the day as such a double (unverified form)
//   Integer    4 bytes, big-endian, value + 0x80000000 (I fields)
//   Logical    1 byte, 'T' or 'F'
// A null value gives the kind's empty key (blanks, 0, 'F'): keys of nullable
// fields with a null marker byte are the table layer's business.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/text/codepage.h"

namespace qel::cdx {

enum class KeyKind : uint8_t { Character, Numeric, Date, DateTime, Integer, Logical };

// The fixed key length of a kind; 0 for Character (the expression decides).
int fixed_key_length(KeyKind kind);
// Byte that trailing compression leaves out: blank for text keys, 0 otherwise.
char fill_byte(KeyKind kind);

// `key_len` matters only for Character keys.
std::string encode_key(const Value& v, KeyKind kind, int key_len,
                       text::CodePage cp = text::CodePage::Win1250);
// Raw bytes (already in the code page) cut or filled to `key_len`.
std::string character_key(std::string_view bytes, int key_len);
std::string numeric_key(double d);
std::string integer_key(int32_t n);

// The value a key stands for; Character keys come back as UTF-8 with their blanks.
Value decode_key(std::string_view key, KeyKind kind, text::CodePage cp = text::CodePage::Win1250);
double decode_numeric_key(std::string_view key8);

}  // namespace qel::cdx
