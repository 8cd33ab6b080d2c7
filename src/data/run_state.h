// The program-wide variables through which table commands and the global
// error handler meet (public, created at start-up):
//   glob_file   name of the table being opened (set by each caller)
//   glob_err    false only while a table-opening command runs
//   err_info    the alias the caller of open_dbc gave
//   glob_elp    alias clashes counted since the last successful open_dbc
//   was_err     a table or record could not be locked, and a few more
//   rep_this    a repairable table error: the verification repeats its pass
//   glob_out    false after the mail client could not be started
//   glob_er_ops shown by the next "missing operand" error
// A missing variable reads as its initial value, so the layer also works
// in a context that never ran the start-up.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

// Declares every variable above that does not exist yet, with its initial value.
void declare_run_state(Context& cx);

bool flag(Context& cx, std::string_view name);
void set_flag(Context& cx, std::string_view name, bool on);
std::string text_var(Context& cx, std::string_view name);
void set_text_var(Context& cx, std::string_view name, std::string value);
double number_var(Context& cx, std::string_view name);
void set_number_var(Context& cx, std::string_view name, double value);

}  // namespace qel::data
