// The text of a statement before it is read: comments, `&name` macro
// substitution, and the splitting of a line into statements at ';'.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::interp {

// The statement without its comment: a line whose first word is `*` or
// NOTE is all comment (empty result); `&&` outside quotes starts one.
std::string strip_comment(std::string_view line);

// Replaces every `&name` (and `&name.`, the point ending the name) by the
// text the variable holds. `lookup` gives a variable's text, nullopt when it
// has none. Outside quotes a name without text fails: nullopt, with
// `missing` set to the name. Inside quotes it is left as written. One pass:
// substituted text is not substituted again.
std::optional<std::string> substitute_macros(
    std::string_view text,
    const std::function<std::optional<std::string>(std::string_view)>& lookup,
    std::string* missing = nullptr);

// Splits at ';' outside quotes, brackets and parentheses (qelsh -c);
// blank pieces are dropped.
std::vector<std::string> split_statements(std::string_view line);

}  // namespace qel::interp
