// Turns tokens into a compiled program with the platform's precedence, from
// the loosest: .OR., .AND., .NOT., comparisons (= == <> # != < > <= >= $,
// left to right), + -, * / %, ** ^, unary - +. Function names are resolved
// to built-ins and store functions here; argument counts are checked.
#pragma once
#include <string_view>

#include "platform/expr/failure.h"
#include "platform/expr/node.h"

namespace qel::expr {

// Trees deeper than this, or brackets and signs nested deeper than that, are
// refused: evaluating them would only exhaust the stack.
inline constexpr int kMaxDepth = 512;
inline constexpr int kMaxNesting = 100;

// False with 10 (syntax), 1231 (missing operand) or 11 (argument count).
bool parse(std::string_view src, Program& out, Failure& why);

// The longest expression at the start of `src` (a clause of a statement:
// "x + 1 FOR y > 2", "a, b TO c"); `used` is where it ends, in bytes.
bool parse_prefix(std::string_view src, Program& out, size_t& used, Failure& why);

}  // namespace qel::expr
