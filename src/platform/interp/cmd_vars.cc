// Memory variables: name = expr, STORE … TO, PUBLIC, PRIVATE, LOCAL,
// DIMENSION / DECLARE, RELEASE, SAVE TO and RESTORE FROM.
#include <cmath>

#include "platform/interp/statement.h"
#include "platform/store/paths.h"
#include "platform/vars/var_store.h"

namespace qel::interp {

namespace {

// A variable or an array element written to: name, m.name, name(i[, j]), name[i[, j]].
struct Target {
  std::string name;
  std::optional<expr::Expression> row, col;
};

std::string read_var_name(Reader& r) {
  size_t at = r.pos();
  std::string n = r.name();
  if (n == "m") {
    size_t after = r.pos();
    if (r.punct('.') || (r.punct('-') && r.punct('>'))) {
      std::string inner = r.name();
      if (!inner.empty()) return inner;
    }
    r.seek(after);
  }
  if (n.empty()) r.seek(at);
  return n;
}

bool read_subscripts(Stmt& st, std::optional<expr::Expression>& row,
                     std::optional<expr::Expression>& col) {
  Reader& r = st.r;
  char close = r.punct('(') ? ')' : r.punct('[') ? ']' : 0;
  if (!close) return true;
  row = st.expression();
  if (!row) return false;
  if (r.punct(',')) {
    col = st.expression();
    if (!col) return false;
  }
  return r.punct(close) || st.fail(err::kSyntax);
}

bool read_target(Stmt& st, Target& t) {
  t.name = read_var_name(st.r);
  if (t.name.empty()) return st.fail(err::kSyntax, "Oczekiwano nazwy zmiennej.");
  return read_subscripts(st, t.row, t.col);
}

// A subscript's value: a whole number from 1.
bool subscript(Stmt& st, const std::optional<expr::Expression>& e, int& out) {
  out = 0;
  if (!e) return true;
  auto v = e->evaluate(st.env());
  if (!v) return false;
  if (!v->is_number() || !(v->number() >= 1 && v->number() < 2147483647.0))
    return st.fail(err::kBadArgument, "Nieprawidłowy indeks tablicy.");
  out = static_cast<int>(v->number());
  return true;
}

bool assign(Stmt& st, const Target& t, const Value& v) {
  if (!t.row) {
    st.env().vars().set(t.name, v);
    return true;
  }
  int row = 0, col = 0;
  if (!subscript(st, t.row, row) || !subscript(st, t.col, col)) return false;
  if (!st.env().is_array(t.name))
    return st.fail(err::kVariableNotFound, "'" + text::upper(t.name) + "' nie jest tablicą.");
  return st.env().set_element(t.name, row, col, v) ||
         st.fail(err::kBadArgument, "Nieprawidłowy indeks tablicy.");
}

// Skips a bracketed group from `i` (at its opening mark) in `s`; npos when unclosed.
size_t skip_group(std::string_view s, size_t i) {
  int depth = 0;
  char quote = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

// Array dimensions after a name: (rows [, cols]) or [rows [, cols]].
bool read_dimensions(Stmt& st, size_t& rows, size_t& cols) {
  std::optional<expr::Expression> r, c;
  if (!read_subscripts(st, r, c)) return false;
  if (!r) return st.fail(err::kSyntax, "Brak wymiarów tablicy.");
  int nr = 0, nc = 0;
  if (!subscript(st, r, nr) || !subscript(st, c, nc)) return false;
  rows = static_cast<size_t>(nr);
  cols = static_cast<size_t>(nc);
  if (rows * std::max<size_t>(cols, 1) > 65000)
    return st.fail(err::kBadArgument, "Za duża tablica.");
  return true;
}

// DIMENSION of an existing array keeps its elements in order, as the platform does.
void dimension(vars::VarStore& vs, const std::string& name, size_t rows, size_t cols) {
  vars::Array grown(rows, cols);
  if (const vars::Array* old = vs.array(name))
    for (size_t n = 1; n <= old->size() && n <= grown.size(); ++n) grown.set_item(n, *old->item(n));
  vs.put(name, vars::Variable(std::move(grown)));
}

// The names of PUBLIC, LOCAL and DIMENSION: name or name(dimensions), comma separated.
template <class Each>
bool declarations(Stmt& st, Each each) {
  st.r.keyword("ARRAY");
  do {
    std::string name = read_var_name(st.r);
    if (name.empty()) return st.fail(err::kSyntax, "Oczekiwano nazwy zmiennej.");
    size_t rows = 0, cols = 0;
    if ((st.r.peek_punct('(') || st.r.peek_punct('[')) && !read_dimensions(st, rows, cols))
      return false;
    each(name, rows, cols);
  } while (st.r.punct(','));
  return st.done();
}

bool declare_missing(Stmt& st, bool arrays_only) {
  vars::VarStore& vs = st.env().vars();
  bool ok = true;
  bool done = declarations(st, [&](const std::string& name, size_t rows, size_t cols) {
    if (rows) {
      vs.declare_array(name, rows, cols);
    } else if (arrays_only) {
      ok = st.fail(err::kSyntax, "Brak wymiarów tablicy.");
    } else if (!vs.exists(name)) {
      vs.declare(name, Value(false));
    }
  });
  return done && ok;
}

// A file of variables: the name from the data folder, .mem added when missing.
std::optional<std::filesystem::path> mem_file(Stmt& st) {
  auto name = st.file_name();
  if (!name) return std::nullopt;
  return store::with_default_ext(store::native_path(st.cx().data_dir(), *name), ".mem");
}

// A pattern after LIKE or EXCEPT: everything up to the next blank.
std::string read_pattern(Reader& r) {
  std::string_view rest = r.rest();
  size_t e = rest.find_first_of(" \t");
  if (e == std::string_view::npos) e = rest.size();
  r.seek(r.pos() + e);
  return std::string(rest.substr(0, e));
}

}  // namespace

bool is_assignment(Reader& r) {
  if (read_var_name(r).empty()) return false;
  std::string_view rest = r.rest();
  size_t i = 0;
  if (!rest.empty() && (rest[0] == '(' || rest[0] == '[')) {
    i = skip_group(rest, 0);
    if (i == std::string_view::npos) return false;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  }
  return i < rest.size() && rest[i] == '=' && (i + 1 >= rest.size() || rest[i + 1] != '=');
}

bool cmd_assign(Stmt& st) {
  Target t;
  if (!read_target(st, t) || !st.r.punct('=')) return false;
  auto v = st.value();
  return v && st.done() && assign(st, t, *v);
}

// STORE expr TO target [, target …]
bool cmd_store(Stmt& st) {
  auto v = st.value();
  if (!v) return false;
  if (!st.r.keyword("TO")) return st.fail(err::kSyntax, "Oczekiwano TO.");
  std::vector<Target> targets;
  do {
    Target t;
    if (!read_target(st, t)) return false;
    targets.push_back(std::move(t));
  } while (st.r.punct(','));
  if (!st.done()) return false;
  for (const Target& t : targets)
    if (!assign(st, t, *v)) return false;
  return true;
}

bool cmd_public(Stmt& st) {
  return declare_missing(st, false);
}

bool cmd_local(Stmt& st) {
  return declare_missing(st, false);
}

// PRIVATE hides a caller's variables inside a procedure; the console has no
// caller, so it only checks what it was given.
bool cmd_private(Stmt& st) {
  if (st.r.keyword("ALL")) {
    if (st.r.keyword("LIKE") || st.r.keyword("EXCEPT")) read_pattern(st.r);
    return st.done();
  }
  return declarations(st, [](const std::string&, size_t, size_t) {});
}

bool cmd_dimension(Stmt& st) {
  vars::VarStore& vs = st.env().vars();
  bool ok = true;
  bool done = declarations(st, [&](const std::string& name, size_t rows, size_t cols) {
    if (!rows)
      ok = st.fail(err::kSyntax, "Brak wymiarów tablicy.");
    else
      dimension(vs, name, rows, cols);
  });
  return done && ok;
}

// RELEASE name [, name …] | RELEASE ALL [LIKE p | EXCEPT p]
bool cmd_release(Stmt& st) {
  vars::VarStore& vs = st.env().vars();
  if (st.r.keyword("ALL")) {
    if (st.r.keyword("LIKE")) {
      vs.release_like(read_pattern(st.r));
    } else if (st.r.keyword("EXCEPT")) {
      vs.release_except(read_pattern(st.r));
    } else {
      vs.release_all();
    }
    return st.done();
  }
  std::vector<std::string> names;
  do {
    std::string n = read_var_name(st.r);
    if (n.empty()) return st.fail(err::kSyntax, "Oczekiwano nazwy zmiennej.");
    names.push_back(n);
  } while (st.r.punct(','));
  if (!st.done()) return false;
  for (const std::string& n : names) vs.release(n);
  return true;
}

// SAVE TO file [ALL [LIKE p | EXCEPT p]]
bool cmd_save(Stmt& st) {
  if (!st.r.keyword("TO")) return st.fail(err::kUnknownPhrase, "Oczekiwano TO.");
  auto file = mem_file(st);
  if (!file) return false;
  vars::Selection which = vars::Selection::all();
  if (st.r.keyword("ALL")) {
    if (st.r.keyword("LIKE"))
      which = vars::Selection::like(read_pattern(st.r));
    else if (st.r.keyword("EXCEPT"))
      which = vars::Selection::except(read_pattern(st.r));
  }
  return st.done() && st.env().vars().save(*file, which);
}

// RESTORE FROM file [ADDITIVE]
bool cmd_restore(Stmt& st) {
  if (!st.r.keyword("FROM")) return st.fail(err::kUnknownPhrase, "Oczekiwano FROM.");
  auto file = mem_file(st);
  if (!file) return false;
  bool additive = st.r.keyword("ADDITIVE");
  if (!st.done()) return false;
  return st.env().vars().restore(*file,
                                 additive ? vars::Restore::Additive : vars::Restore::Replace);
}

}  // namespace qel::interp
