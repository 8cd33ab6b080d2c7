// Splits expression text into tokens. Literals are decoded here: texts in
// "…" '…' […], numbers (with their count of decimals), dates and date-times
// in braces, .T. .F. .Y. .N. and .NULL.; the dotted operators .AND. .OR.
// .NOT. and the words AND, OR, NOT. Identifiers come in lower case.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/expr/failure.h"

namespace qel::expr {

enum class Tok {
  End,
  Literal,
  Ident,
  Plus,
  Minus,
  Star,
  Slash,
  Percent,
  Power,
  Eq,
  ExactEq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  Dollar,
  Not,
  And,
  Or,
  LParen,
  RParen,
  LBracket,
  RBracket,
  Comma,
  Dot,
  Arrow,
  At,
};

struct Token {
  Tok kind = Tok::End;
  Value literal;     // Literal
  std::string text;  // Ident (lower case)
  size_t pos = 0;    // byte offset in the source, for messages
};

// False with a syntax failure on text that is no token (an unclosed quote,
// an impossible date, a stray character).
bool tokenize(std::string_view src, std::vector<Token>& out, Failure& why);
// For an expression at the start of a statement, whose rest may be no
// expression at all: stops at the first text that is no token, ending the
// list there, and tells why in `stopped` (left unset when all was read).
void tokenize_prefix(std::string_view src, std::vector<Token>& out, Failure& stopped);

}  // namespace qel::expr
