// The operators of the language on values: arithmetic with the date and
// text forms of + and -, comparisons (text through compare_text), $.
// .NULL. in gives .NULL. out; operands of kinds the operator does not take
// fail with 9, division by zero with 1307.
#pragma once
#include "platform/core/value.h"
#include "platform/expr/failure.h"
#include "platform/expr/node.h"
#include "platform/expr/text_compare.h"

namespace qel::expr {

// Neg and Pos.
bool unary(Op op, const Value& a, Value& out, Failure& why);
// Add, Sub, Mul, Div, Mod, Pow. Div and Pow show at least `min_dec` decimals
// (SET DECIMALS); the others keep those of their operands.
bool arithmetic(Op op, const Value& a, const Value& b, int min_dec, Value& out, Failure& why);
// Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains; `exact` is SET EXACT.
bool comparison(Op op, const Value& a, const Value& b, bool exact, Value& out, Failure& why);

// Orders two non-null values of kinds that compare (text, number, date with
// date-time, logical); false when they do not.
bool order(const Value& a, const Value& b, TextMatch m, int& result);

// The remainder with the sign of the divisor, as MOD() and % give it.
double modulus(double a, double b);

}  // namespace qel::expr
