// The client group crm_grupa: pasted lines of VINs (exactly 17 characters)
// or tax numbers resolved to clients and their first named contact person,
// appended to the opener's cursor TMPK; accepting sets grupa_ok.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr const char* kGroupList = "TMPK";

// TMPK made anew, empty, with its eight fields, and grupa_ok false: what the
// opener prepares.
bool make_group_list(Context& cx);

// Resolves every line of `pasted` into TMPK; the box's text of the resolved
// lines, each ended by CR ("" when none resolved).
std::string resolve_group(Context& cx, const std::string& pasted);

// The platform's clipboard text: the display's clipboard, or without one the
// variable _cliptext (which scripts fill).
std::string clipboard_text(Context& cx);

}  // namespace qel::crm
