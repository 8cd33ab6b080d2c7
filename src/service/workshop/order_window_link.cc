/*
 * Turns a field name into a three-part object path (opener, field, "value") and reads or writes it
 * through the object space. The number and text readers build on the plain read, so a failed
 * lookup reaches them as an empty Value and becomes 0 or "".
 */
#include "service/workshop/order_window_link.h"

#include <vector>

#include "platform/core/context.h"
#include "platform/expr/objects.h"
#include "platform/vars/var_store.h"

namespace qel::service {

namespace {

// new_obj is a variable holding the opener's reference, or the opener's own name.
std::vector<std::string> path_of(Context& cx, expr::ObjectSpace& os, const std::string& field) {
  std::string f = field;
  for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const Value ref = cx.vars ? cx.vars->get("new_obj") : Value();
  // Only text that the object space accepts as a reference replaces the literal name; otherwise
  // the path starts at new_obj itself.
  const bool held = ref.is_text() && os.is_reference(ref.text());
  return {held ? ref.text() : std::string("new_obj"), f, "value"};
}

}  // namespace

Value order_window_value(Context& cx, const std::string& field) {
  expr::ObjectSpace* os = expr::objects(cx);
  Value out;
  expr::Failure why;
  if (!os || !os->get(path_of(cx, *os, field), out, why)) return Value();
  return out;
}

double order_window_number(Context& cx, const std::string& field) {
  const Value v = order_window_value(cx, field);
  if (v.is_number()) return v.number();
  // Text counts up to its first non-numeric character: "12a" gives 12, "abc" gives 0.
  return v.is_text() ? std::atof(v.text().c_str()) : 0;
}

std::string order_window_text(Context& cx, const std::string& field) {
  const Value v = order_window_value(cx, field);
  return v.is_text() ? v.text() : std::string();
}

bool set_order_window_value(Context& cx, const std::string& field, const Value& v) {
  expr::ObjectSpace* os = expr::objects(cx);
  expr::Failure why;
  return os && os->set(path_of(cx, *os, field), v, why);
}

}  // namespace qel::service
