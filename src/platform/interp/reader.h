// Reads one statement of the console language from left to right: words
// (keywords may be cut to their first four letters, any letter case),
// names, numbers, file names and the expressions of its clauses.
//
// Nothing here reports: a read that does not match returns false (or
// nullopt) and leaves the position unchanged, so the caller can try the
// next clause; only expression() reports its compile failure, because the
// expression's own message is the one worth showing.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/expr/expression.h"

namespace qel::interp {

// Does `word` name `keyword` (upper case): the whole keyword, or its first
// four letters or more? Keywords under five letters must be written whole.
bool abbreviates(std::string_view word, std::string_view keyword);

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  bool at_end();
  size_t pos() const { return pos_; }
  void seek(size_t p) { pos_ = p; }
  std::string_view rest();  // from the next non-blank character
  std::string_view text() const { return s_; }

  // The next word (letters, digits, '_'; it starts with no digit) without
  // consuming it, in upper case; "" when the next thing is no word.
  std::string peek_word();
  // Consumes the next word when it names `keyword`.
  bool keyword(std::string_view keyword);
  // Consumes a name (a word as written, in lower case); "" when there is none.
  std::string name();
  // Consumes one character when it comes next.
  bool punct(char c);
  bool peek_punct(char c);
  // A whole unsigned number.
  std::optional<long long> integer();

  // A file or folder name: quoted text, a parenthesised expression (the
  // caller evaluates `expr`), or the characters up to the next blank.
  struct FileName {
    std::string literal;
    std::optional<expr::Expression> expr;
  };
  std::optional<FileName> file_name(ErrorSink& errors);

  // The longest expression from here; reports and gives nullopt on failure.
  std::optional<expr::Expression> expression(ErrorSink& errors);

 private:
  void skip_blanks();
  size_t word_end(size_t from) const;

  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace qel::interp
