#include "platform/interp/statement_text.h"

#include <cctype>

#include "platform/interp/reader.h"

namespace qel::interp {

namespace {

bool name_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || u >= 0x80;
}

// Walks text keeping track of quoted texts ("…", '…', […]).
class QuoteScan {
 public:
  // Call for each character in order; true when it lies inside quotes
  // (the opening and closing marks count as inside).
  bool step(char c) {
    if (close_) {
      if (c == close_) close_ = 0;
      return true;
    }
    if (c == '"' || c == '\'') close_ = c;
    if (c == '[') close_ = ']';
    return close_ != 0;
  }
  bool inside() const { return close_ != 0; }

 private:
  char close_ = 0;
};

}  // namespace

std::string strip_comment(std::string_view line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return {};
  if (line[i] == '*') return {};
  Reader r(line);
  if (r.peek_word() == "NOTE") return {};
  QuoteScan q;
  for (size_t k = 0; k < line.size(); ++k) {
    if (q.step(line[k])) continue;
    if (line[k] == '&' && k + 1 < line.size() && line[k + 1] == '&')
      return std::string(line.substr(0, k));
  }
  return std::string(line);
}

std::optional<std::string> substitute_macros(
    std::string_view text,
    const std::function<std::optional<std::string>(std::string_view)>& lookup,
    std::string* missing) {
  std::string out;
  out.reserve(text.size());
  QuoteScan q;
  for (size_t k = 0; k < text.size(); ++k) {
    char c = text[k];
    bool quoted = q.step(c);
    if (c != '&' || k + 1 >= text.size() || !name_char(text[k + 1])) {
      out += c;
      continue;
    }
    size_t e = k + 1;
    while (e < text.size() && name_char(text[e])) ++e;
    std::string_view name = text.substr(k + 1, e - k - 1);
    std::optional<std::string> value = lookup(name);
    if (!value) {
      if (!quoted) {
        if (missing) *missing = std::string(name);
        return std::nullopt;
      }
      out += c;
      continue;
    }
    out += *value;
    if (e < text.size() && text[e] == '.') ++e;  // the point only ends the name
    k = e - 1;
  }
  return out;
}

std::vector<std::string> split_statements(std::string_view line) {
  std::vector<std::string> out;
  QuoteScan q;
  int depth = 0;
  size_t start = 0;
  auto piece = [&](size_t end) {
    std::string_view p = line.substr(start, end - start);
    if (p.find_first_not_of(" \t\r\n") != std::string_view::npos) out.emplace_back(p);
  };
  for (size_t k = 0; k < line.size(); ++k) {
    char c = line[k];
    if (q.step(c)) continue;
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == ';' && depth == 0) {
      piece(k);
      start = k + 1;
    }
  }
  piece(line.size());
  return out;
}

}  // namespace qel::interp
