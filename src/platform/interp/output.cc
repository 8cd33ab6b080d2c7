/*
 * Writes lines to the sink, with open_ remembering an owed newline; closing a line twice therefore
 * adds no second newline.
 */
#include "platform/interp/output.h"

namespace qel::interp {

void Output::line(std::string_view text) {
  end_line();
  write(text);
  write("\n");
}

void Output::start_line(std::string_view text) {
  end_line();
  write(text);
  open_ = true;
}

void Output::add(std::string_view text) {
  write(text);
  open_ = true;
}

void Output::end_line() {
  if (!open_) return;
  open_ = false;
  write("\n");
}

}  // namespace qel::interp
