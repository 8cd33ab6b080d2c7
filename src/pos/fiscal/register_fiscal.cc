#include "pos/fiscal/register_fiscal.h"

#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "pos/fiscal/driver_request.h"
#include "pos/fiscal/printer_frames.h"

namespace qel::pos {
namespace {

using A = const Args&;

// A payment form passed as a digit text or as a number.
std::string form_arg(A a, size_t i) {
  const Value& v = a.value(i);
  if (v.is_number()) return text::number_text(v.number(), 0);
  return v.is_text() ? text::alltrim(v.text()) : std::string();
}

}  // namespace

void register_fiscal(Registry& r) {
  r.add("fisk_fak", [](Context& cx, A a) { return Value(fisk_fak(cx, a.text(0), a.number(2))); });
  r.add("fisk_hd", [](Context& cx, A a) {
    return Value(fisk_hd(cx, a.text(0), a.number(2), form_arg(a, 3)));
  });
}

}  // namespace qel::pos
