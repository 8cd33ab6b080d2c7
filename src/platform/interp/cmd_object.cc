// Statements on objects: head.member… = expr sets a property; a method
// called alone (o.bt_ok.Click(), get_users.Release()) runs as an expression
// for its effects; DO name reaches a window class or a window's routine
// when no procedure has that name.
#include "platform/expr/objects.h"
#include "platform/interp/statement.h"

namespace qel::interp {

namespace {

bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// What follows a dotted name at the start of `s` (name.name…, no blanks
// inside): the first character after it and its blanks, 0 when `s` starts
// with no dotted name. `parts` counts the names.
char after_dotted(std::string_view s, size_t& parts) {
  size_t i = 0;
  parts = 0;
  while (true) {
    size_t start = i;
    while (i < s.size() && name_char(s[i])) ++i;
    if (i == start || std::isdigit(static_cast<unsigned char>(s[start]))) return 0;
    ++parts;
    if (i < s.size() && s[i] == '.' && i + 1 < s.size() && name_char(s[i + 1])) {
      ++i;
      continue;
    }
    break;
  }
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (parts < 2 || i >= s.size()) return 0;
  if (s[i] == '=' && (i + 1 >= s.size() || s[i + 1] != '=')) return '=';
  return s[i] == '(' ? '(' : 0;
}

bool is_variable_of_m(std::string_view s, size_t parts) {
  return parts == 2 && s.size() > 2 && (s[0] == 'm' || s[0] == 'M') && s[1] == '.';
}

}  // namespace

char object_statement(Reader& r) {
  size_t parts = 0;
  std::string_view rest = r.rest();
  char c = after_dotted(rest, parts);
  if (c == '=' && is_variable_of_m(rest, parts)) return 0;  // m.name = … is a variable
  return c;
}

bool cmd_set_member(Stmt& st) {
  Reader& r = st.r;
  std::vector<std::string> path;
  do path.push_back(r.name());
  while (r.punct('.'));
  if (path.front() == "m") path.erase(path.begin());
  if (!r.punct('=')) return st.fail(err::kSyntax);
  auto v = st.value();
  if (!v || !st.done()) return false;
  std::string head;
  if (!expr::object_head(st.env(), path.front(), head))
    return st.fail(err::kNotAnObject, "'" + text::upper(path.front()) + "' nie jest obiektem.");
  path.front() = head;
  expr::Failure why;
  if (!expr::objects(st.cx())->set(path, *v, why)) return st.fail(why.number, why.text());
  return true;
}

bool do_named(Stmt& st, const std::string& name, std::vector<Value>& args) {
  bool found = false;
  expr::Failure why;
  if (expr::ObjectSpace* os = expr::objects(st.cx())) {
    int before = st.errors().count();
    bool ok = os->run_named(name, args, why, found);
    if (found) return ok ? st.errors().count() == before : st.fail(why.number, why.text());
  }
  return st.fail(err::kUnknownFunction,
                 "Nieznana funkcja lub procedura '" + text::upper(name) + "'.");
}

}  // namespace qel::interp
