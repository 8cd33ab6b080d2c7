// The sales window's life without its widgets: the opening (tables, the
// current warehouse, the line template, the minimum mark-ups), the
// activation that takes the window's warehouse back when another window
// switched it, and the caption.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// False (with the message) when a table does not open; the window then closes.
bool open_sales(Context& cx);
// False (with the message) when the window's warehouse does not open again.
bool activate_sales(Context& cx);
std::string sales_caption(Context& cx);

}  // namespace qel::sales
