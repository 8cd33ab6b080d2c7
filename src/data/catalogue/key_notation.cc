#include "data/catalogue/key_notation.h"

#include <cctype>
#include <vector>

namespace qel::data {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool is_name(std::string_view s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

bool is_number(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> out;
  for (;;) {
    size_t at = s.find(sep);
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + sep.size());
  }
}

// "a-b" gives SUBSTR(field, a, b - a + 1).
std::optional<std::string> cut(const std::string& field, std::string_view range) {
  size_t dash = range.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  std::string_view a = range.substr(0, dash), b = range.substr(dash + 1);
  if (!is_number(a) || !is_number(b)) return std::nullopt;
  int from = std::stoi(std::string(a)), to = std::stoi(std::string(b));
  if (from < 1 || to < from) return std::nullopt;
  return "SUBSTR(" + field + "," + std::to_string(from) + "," + std::to_string(to - from + 1) + ")";
}

// What a parenthesised form does to the operand.
std::optional<std::string> form(const std::string& operand, std::string_view f) {
  if (f == "date") return "DTOC(" + operand + ")";
  if (f == "time") return "TTOC(" + operand + ")";
  if (f == "time14") return "TTOC(" + operand + ",1)";
  if (f == "upper") return "UPPER(" + operand + ")";
  if (f == "tax number") return "cnv_nip(" + operand + ")";
  if (is_number(f)) return "STR(" + operand + "," + std::string(f) + ")";
  auto parts = split(f, ",");
  if (parts.size() == 2 && is_number(trim(parts[0])) && trim(parts[1]) == "zeros") {
    std::string n(trim(parts[0]));
    return "PADL(ALLTRIM(STR(" + operand + "," + n + "))," + n + ",\"0\")";
  }
  return std::nullopt;
}

// One term: "field", "field (form)" or "field a-b (form)".
std::optional<std::string> term(std::string_view t) {
  t = trim(t);
  std::string_view spec;
  if (!t.empty() && t.back() == ')') {
    size_t open = t.rfind(" (");
    if (open == std::string_view::npos) return std::nullopt;
    spec = t.substr(open + 2, t.size() - open - 3);
    t = trim(t.substr(0, open));
  }
  size_t sp = t.find(' ');
  std::string_view name = t.substr(0, sp);
  if (!is_name(name)) return std::nullopt;
  std::string operand(name);
  if (sp != std::string_view::npos) {
    auto c = cut(operand, trim(t.substr(sp + 1)));
    if (!c) return std::nullopt;
    operand = *c;
  }
  if (spec.empty()) return operand;
  return form(operand, spec);
}

}  // namespace

std::optional<std::string> key_expression(std::string_view notation) {
  std::string out;
  for (std::string_view t : split(trim(notation), " + ")) {
    auto e = term(t);
    if (!e) return std::nullopt;
    if (!out.empty()) out += "+";
    out += *e;
  }
  return out;
}

std::optional<std::string> filter_expression(std::string_view notation) {
  notation = trim(notation);
  if (notation.empty()) return std::string();
  size_t sp = notation.find(' ');
  if (sp == std::string_view::npos) return std::nullopt;
  std::string field(notation.substr(0, sp));
  if (!is_name(field)) return std::nullopt;
  std::string_view cond = trim(notation.substr(sp + 1));
  if (cond == "not 0") return field + "<>0";
  if (cond == "= 0") return field + "=0";
  if (cond.size() >= 4 && cond.substr(0, 3) == "= \"" && cond.back() == '"' &&
      cond.find('"', 3) == cond.size() - 1)
    return field + "==" + std::string(cond.substr(2));
  return std::nullopt;
}

}  // namespace qel::data
