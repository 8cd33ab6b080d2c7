// The values a car-service dialog exchanges with the order window that opened
// it, by the names of that window's fields (new_obj.<name>.Value). Without an
// opener (no new_obj, or a name it lacks) a value reads as empty and a write
// goes nowhere.
#pragma once
#include <string>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::service {

Value order_window_value(Context& cx, const std::string& field);
double order_window_number(Context& cx, const std::string& field);
std::string order_window_text(Context& cx, const std::string& field);
bool set_order_window_value(Context& cx, const std::string& field, const Value& v);

}  // namespace qel::service
