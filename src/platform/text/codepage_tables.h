// The static byte tables behind codepage.h (internal to the text module).
#pragma once
#include "platform/text/codepage.h"

namespace qel::text::detail {

// Characters of bytes 0x80-0xFF in `cp` (Plain reads them as Windows-1250).
const char16_t* high_half(CodePage cp);

}  // namespace qel::text::detail
