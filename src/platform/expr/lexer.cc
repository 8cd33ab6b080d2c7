/*
 * Reads expression text once from left to right and appends tokens to a list the caller owns.
 * run() skips whitespace and one() picks a reader by the current character; the reader pushes its
 * token and moves i_ past what it took. Where a character or word has two readings, as with `[`, a
 * dot or AND, the last token pushed helps decide between them. A failure stops the pass at i_,
 * which gives both the position in the message and, in tokenize_prefix(), the place of the closing
 * End.
 */
#include "platform/expr/lexer.h"

#include <cctype>
#include <cstdlib>

#include "platform/expr/date_literal.h"
#include "platform/text/ascii_case.h"

namespace qel::expr {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
// Each byte of a multi-byte UTF-8 letter passes, so a name is never split inside one. The cast
// keeps isalpha() defined where char is signed.
bool is_alpha(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;  // letters of UTF-8 names
}
bool is_alnum(char c) {
  return is_alpha(c) || is_digit(c);
}
char lower(char c) {
  return text::lower_ascii(c);
}

struct DottedWord {
  std::string_view word;  // between the dots, lower case
  Tok kind;
  int literal;  // 1 .T., 0 .F., -1 .NULL., 2 none
};

constexpr DottedWord kDotted[] = {
    {"and", Tok::And, 2},   {"or", Tok::Or, 2},         {"not", Tok::Not, 2},
    {"t", Tok::Literal, 1}, {"y", Tok::Literal, 1},     {"f", Tok::Literal, 0},
    {"n", Tok::Literal, 0}, {"null", Tok::Literal, -1},
};

class Lexer {
 public:
  Lexer(std::string_view s, std::vector<Token>& out, Failure& why) : s_(s), out_(out), why_(why) {}

  // Ends only because a reader that succeeds has moved i_ forward. On failure no End is added.
  bool run() {
    while (true) {
      while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
      if (i_ >= s_.size()) break;
      if (!one()) return false;
    }
    push(Tok::End);
    return true;
  }
  size_t pos() const { return i_; }

 private:
  bool one() {
    char c = s_[i_];
    if (c == '"' || c == '\'') return quoted(c);
    if (c == '[') return after_operand() ? op(Tok::LBracket, 1) : quoted(']');
    if (c == '{') return date();
    if (c == '.') return dot();
    if (is_digit(c)) return number();
    if (is_alpha(c)) return ident();
    return punct(c);
  }

  // `[` opens a text unless it follows something it can subscript.
  bool after_operand() const {
    if (out_.empty()) return false;
    Tok k = out_.back().kind;
    // So a[1] subscripts, while [abc] after an operator or at the start is a text.
    return k == Tok::Ident || k == Tok::RBracket || k == Tok::RParen;
  }

  bool punct(char c) {
    char n = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
    switch (c) {
      case '+':
        return op(Tok::Plus, 1);
      case '-':
        return n == '>' ? op(Tok::Arrow, 2) : op(Tok::Minus, 1);
      case '*':
        return n == '*' ? op(Tok::Power, 2) : op(Tok::Star, 1);
      case '^':
        return op(Tok::Power, 1);
      case '/':
        return op(Tok::Slash, 1);
      case '%':
        return op(Tok::Percent, 1);
      case '=':
        return n == '=' ? op(Tok::ExactEq, 2) : op(Tok::Eq, 1);
      case '#':
        return op(Tok::Ne, 1);
      case '!':
        return n == '=' ? op(Tok::Ne, 2) : op(Tok::Not, 1);
      case '<':
        if (n == '>') return op(Tok::Ne, 2);
        return n == '=' ? op(Tok::Le, 2) : op(Tok::Lt, 1);
      case '>':
        return n == '=' ? op(Tok::Ge, 2) : op(Tok::Gt, 1);
      case '$':
        return op(Tok::Dollar, 1);
      case '(':
        return op(Tok::LParen, 1);
      case ')':
        return op(Tok::RParen, 1);
      case ']':
        return op(Tok::RBracket, 1);
      case ',':
        return op(Tok::Comma, 1);
      case '@':
        return op(Tok::At, 1);
      default:
        return fail("Nierozpoznany znak w wyrażeniu.");
    }
  }

  // There is no escape: the text runs to the first closing character, so 'a"b' holds a"b and a
  // text cannot contain its own delimiter.
  bool quoted(char close) {
    size_t start = i_ + 1;
    size_t end = s_.find(close, start);
    if (end == std::string_view::npos) return fail("Brak zamykającego ogranicznika tekstu.");
    push(Tok::Literal).literal = Value(std::string(s_.substr(start, end - start)));
    i_ = end + 1;
    return true;
  }

  bool date() {
    size_t end = s_.find('}', i_);
    if (end == std::string_view::npos) return fail("Brak zamykającego nawiasu daty.");
    Value v;
    if (!parse_date_literal(s_.substr(i_ + 1, end - i_ - 1), v))
      return fail("Nieprawidłowa data lub czas.");
    push(Tok::Literal).literal = v;
    i_ = end + 1;
    return true;
  }

  bool dot() {
    // Dotted words are tried before numbers and member dots. For .T. at offset 0, n is 1, offset 2
    // must hold the closing dot, and i_ ends at 3.
    for (const DottedWord& w : kDotted) {
      size_t n = w.word.size();
      if (i_ + n + 1 >= s_.size() || s_[i_ + n + 1] != '.') continue;
      bool same = true;
      for (size_t k = 0; k < n && same; ++k) same = lower(s_[i_ + 1 + k]) == w.word[k];
      if (!same) continue;
      Token& t = push(w.kind);
      if (w.literal == 1) t.literal = Value(true);
      if (w.literal == 0) t.literal = Value(false);
      i_ += n + 2;
      return true;
    }
    if (i_ + 1 < s_.size() && is_digit(s_[i_ + 1])) return number();
    if (!out_.empty() && out_.back().kind == Tok::Ident) return op(Tok::Dot, 1);
    return fail("Nieoczekiwana kropka w wyrażeniu.");
  }

  bool number() {
    size_t start = i_;
    if (s_[i_] == '0' && i_ + 2 < s_.size() && lower(s_[i_ + 1]) == 'x' &&
        std::isxdigit(static_cast<unsigned char>(s_[i_ + 2])))
      return hex();
    while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
    // 1.50 keeps 2 decimals beside the value 1.5; digits of an exponent are not counted.
    int decimals = 0;
    // A point belongs to the number unless a dotted word follows (1.AND.x).
    if (i_ < s_.size() && s_[i_] == '.' && !(i_ + 1 < s_.size() && is_alpha(s_[i_ + 1]))) {
      ++i_;
      while (i_ < s_.size() && is_digit(s_[i_])) ++i_, ++decimals;
    }
    // The exponent is taken only when a digit follows it; otherwise the e stays and the letter
    // check below refuses the number.
    if (i_ < s_.size() && lower(s_[i_]) == 'e') {
      size_t k = i_ + 1;
      if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
      if (k < s_.size() && is_digit(s_[k])) {
        i_ = k;
        while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
      }
    }
    // 12abc fails here with position 3 rather than becoming a number and a name.
    if (i_ < s_.size() && is_alpha(s_[i_])) return fail("Nieprawidłowa liczba.");
    std::string digits(s_.substr(start, i_ - start));
    Token& t = push(Tok::Literal);
    t.literal = Value(std::strtod(digits.c_str(), nullptr), decimals);
    // push() recorded the end of the number, as i_ has already moved.
    t.pos = start;
    return true;
  }

  // number() has seen 0x and one hex digit, so `digits` is never empty; 0x1F gives 31 with 0
  // decimals.
  bool hex() {
    size_t start = i_ + 2;
    i_ = start;
    while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    std::string digits(s_.substr(start, i_ - start));
    Token& t = push(Tok::Literal);
    t.literal = Value(static_cast<double>(std::strtoull(digits.c_str(), nullptr, 16)), 0);
    t.pos = start - 2;
    return true;
  }

  bool ident() {
    size_t start = i_;
    while (i_ < s_.size() && is_alnum(s_[i_])) ++i_;
    std::string name(s_.substr(start, i_ - start));
    for (char& c : name) c = lower(c);
    // AND, OR and NOT may be written without dots, but not as a member name (alias.not).
    bool member = !out_.empty() && (out_.back().kind == Tok::Dot || out_.back().kind == Tok::Arrow);
    if (!member && (name == "and" || name == "or" || name == "not")) {
      push(name == "and" ? Tok::And : name == "or" ? Tok::Or : Tok::Not).pos = start;
      return true;
    }
    Token& t = push(Tok::Ident);
    t.text = std::move(name);
    t.pos = start;
    return true;
  }

  bool op(Tok k, size_t len) {
    push(k);
    i_ += len;
    return true;
  }

  // The reference holds only until the next push, which may move the vector's storage. The
  // position is i_ at the time of the call.
  Token& push(Tok k) {
    out_.push_back(Token{k, Value(), {}, i_});
    return out_.back();
  }

  // The position shown is one-based and counts bytes, so a two-byte letter earlier in the text
  // adds two.
  bool fail(const char* msg) {
    return why_.set(err::kSyntax, std::string(msg) + " (pozycja " + std::to_string(i_ + 1) + ")");
  }

  std::string_view s_;
  std::vector<Token>& out_;
  Failure& why_;
  size_t i_ = 0;
};

}  // namespace

// On failure `out` keeps the tokens read so far, without an End.
bool tokenize(std::string_view src, std::vector<Token>& out, Failure& why) {
  out.clear();
  return Lexer(src, out, why).run();
}

// The list ends with End either way: for `1 ? 2` it is the literal 1 and an End at offset 2.
void tokenize_prefix(std::string_view src, std::vector<Token>& out, Failure& stopped) {
  out.clear();
  Lexer lexer(src, out, stopped);
  if (!lexer.run()) out.push_back(Token{Tok::End, Value(), {}, lexer.pos()});
}

}  // namespace qel::expr
