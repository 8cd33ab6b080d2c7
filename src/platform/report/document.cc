#include "platform/report/document.h"

namespace qel::report {

std::string page_text(const Page& p) {
  std::string out;
  for (const Op& op : p.ops)
    if (const auto* t = std::get_if<TextOp>(&op)) out += t->text + "\n";
  return out;
}

}  // namespace qel::report
