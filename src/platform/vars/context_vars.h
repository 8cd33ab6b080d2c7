// Reading and writing the context's public variables by name, as procedures
// exchange values with their callers. A missing variable, or one of another
// type, reads as the default (given as it stands).
#pragma once
#include <string>
#include <string_view>

#include "platform/core/context.h"
#include "platform/core/value.h"

namespace qel::vars {

double var_num(const Context& cx, std::string_view name, double def = 0);
std::string var_text(const Context& cx, std::string_view name, std::string def = {});
// A text variable without its padding (settings come from C fields).
std::string var_trimmed(const Context& cx, std::string_view name, std::string def = {});
bool var_flag(const Context& cx, std::string_view name);  // logical true, or text "T"/"1"
void set_var(Context& cx, std::string_view name, Value v);

}  // namespace qel::vars
