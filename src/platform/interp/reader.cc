/*
 * Scans a statement by moving one position, pos_, over text the reader does not own and which must
 * outlive it. The reads skip blanks first, and word_end measures a word before it is compared or
 * consumed. keyword builds on peek_word and abbreviates, while file_name hands parenthesised names
 * to expression, which advances by the length the compiler used.
 */
#include "platform/interp/reader.h"
#include "platform/text/ascii_case.h"

#include <cctype>

namespace qel::interp {

namespace {

// Bytes from 0x80 up count as word characters, so a UTF-8 name is not cut inside a letter; the
// cast keeps negative values from isalnum.
bool word_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || u >= 0x80;
}

char up(char c) {
  return text::upper_ascii(c);
}

}  // namespace

// For SELECT, "sele" matches, "sel" is too short and "selex" differs. Only `word` is upper-cased,
// so `keyword` must come in capitals.
bool abbreviates(std::string_view word, std::string_view keyword) {
  if (word.empty() || word.size() > keyword.size()) return false;
  if (word.size() < keyword.size() && word.size() < 4) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (up(word[i]) != keyword[i]) return false;
  return true;
}

void Reader::skip_blanks() {
  while (pos_ < s_.size() &&
         (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
    ++pos_;
}

bool Reader::at_end() {
  skip_blanks();
  return pos_ >= s_.size();
}

std::string_view Reader::rest() {
  skip_blanks();
  return s_.substr(pos_);
}

size_t Reader::word_end(size_t from) const {
  if (from >= s_.size() || !word_char(s_[from]) ||
      std::isdigit(static_cast<unsigned char>(s_[from])))
    return from;
  size_t e = from;
  while (e < s_.size() && word_char(s_[e])) ++e;
  return e;
}

std::string Reader::peek_word() {
  skip_blanks();
  size_t e = word_end(pos_);
  std::string w(s_.substr(pos_, e - pos_));
  for (char& c : w) c = up(c);
  return w;
}

bool Reader::keyword(std::string_view kw) {
  std::string w = peek_word();
  if (!abbreviates(w, kw)) return false;
  pos_ += w.size();
  return true;
}

std::string Reader::name() {
  skip_blanks();
  size_t e = word_end(pos_);
  std::string w = text::lower_ascii(s_.substr(pos_, e - pos_));
  pos_ = e;
  return w;
}

bool Reader::peek_punct(char c) {
  skip_blanks();
  return pos_ < s_.size() && s_[pos_] == c;
}

bool Reader::punct(char c) {
  if (!peek_punct(c)) return false;
  ++pos_;
  return true;
}

std::optional<long long> Reader::integer() {
  skip_blanks();
  size_t e = pos_;
  long long n = 0;
  // The bound keeps n from overflowing: 1000000000000 is read, but with one more digit the loop
  // stops early and the leftover digit is refused below.
  while (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e])) && n < 1000000000000LL)
    n = n * 10 + (s_[e++] - '0');
  // 12a and 12.5 give nullopt rather than 12, with pos_ still before the digits.
  if (e == pos_ || (e < s_.size() && (word_char(s_[e]) || s_[e] == '.'))) return std::nullopt;
  pos_ = e;
  return n;
}

std::optional<Reader::FileName> Reader::file_name(ErrorSink& errors) {
  skip_blanks();
  if (pos_ >= s_.size()) return std::nullopt;
  char c = s_[pos_];
  FileName f;
  if (c == '(') {
    size_t start = pos_;
    auto e = expression(errors);
    if (!e) {
      pos_ = start;
      return std::nullopt;
    }
    f.expr = std::move(e);
    return f;
  }
  if (c == '"' || c == '\'') {
    // The name ends at the next quote of the same kind; the other kind may stand inside it.
    size_t close = s_.find(c, pos_ + 1);
    if (close == std::string_view::npos) return std::nullopt;
    f.literal = std::string(s_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    return f;
  }
  // The name may come out empty, as before a comma; Stmt::file_name reports that.
  size_t e = pos_;
  while (e < s_.size() && s_[e] != ' ' && s_[e] != '\t' && s_[e] != ',') ++e;
  f.literal = std::string(s_.substr(pos_, e - pos_));
  pos_ = e;
  return f;
}

std::optional<expr::Expression> Reader::expression(ErrorSink& errors) {
  skip_blanks();
  size_t used = 0;
  auto e = expr::Expression::compile_prefix(s_.substr(pos_), used, errors);
  if (!e) return std::nullopt;
  pos_ += used;
  return e;
}

}  // namespace qel::interp
