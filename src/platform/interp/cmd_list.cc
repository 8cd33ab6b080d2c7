// LIST, DISPLAY (records, STRUCTURE, MEMORY), ? and ??.
#include "platform/interp/listing.h"
#include "platform/interp/statement.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/name_pattern.h"
#include "platform/vars/var_store.h"

namespace qel::interp {

namespace {

// Filled by read_list_clauses before any area is looked up, so a syntax error there stops the
// command with nothing printed.
struct ListRequest {
  // Empty means no expression was given; list_records then makes a column for each field of the
  // table.
  std::vector<expr::Expression> items;
  Scope scope;
  // Passed negated to both heading_line and record_line, so the two must get the same value to
  // stay aligned.
  bool off = false;
};

// Clauses and items may mix in any order. Clause words are tried before an expression, so a word
// like OFF is taken as the clause even where an item could stand.
bool read_list_clauses(Stmt& st, ListRequest& req) {
  Reader& r = st.r;
  bool item_allowed = true;
  bool failed = false;
  while (!r.at_end()) {
    if (read_scope_clause(r, req.scope, st.env(), failed)) {
      if (failed) return false;
      continue;
    }
    if (r.keyword("OFF")) {
      req.off = true;
      continue;
    }
    if (r.keyword("FIELDS")) {
      // FIELDS has to come before the first item; after one it is refused.
      if (!req.items.empty()) return st.fail(err::kUnknownPhrase, "Powtórzona fraza FIELDS.");
      continue;
    }
    if (r.keyword("NOCONSOLE") || r.keyword("NOOPTIMIZE")) continue;
    // Without a comma after the last item no further item may start, so whatever is left goes to
    // done() to judge.
    if (!item_allowed || r.peek_word() == "TO") return st.done();
    auto e = st.expression();
    if (!e) return false;
    req.items.push_back(std::move(*e));
    item_allowed = r.punct(',');
  }
  return true;
}

// A column for an expression: a plain field name lists as the field; any
// other expression is sized by its value in the first record listed.
Column expression_column(store::WorkArea& wa, expr::Expression e) {
  // The trimmed source text is looked up as a field name; a negative index means it is none.
  int i = wa.table->field_index(text::alltrim(e.text()));
  if (i >= 0) return field_column(wa.table->fields(), i);
  Column c;
  // The heading is copied before `e` is moved into the column below; its length is the least width
  // the column can have.
  c.heading = e.text();
  c.width = text::length(c.heading);
  c.expr = std::move(e);
  return c;
}

// The cells of the loaded record; `first` sizes the expression columns.
bool cells_of(Stmt& st, store::WorkArea& wa, std::vector<Column>& cols,
              std::vector<std::string>& cells, bool first) {
  cells.clear();
  for (Column& c : cols) {
    if (c.field >= 0) {
      const store::FieldDef& f = wa.table->fields()[static_cast<size_t>(c.field)];
      cells.push_back(field_cell(f, wa.table->get(c.field)));
      continue;
    }
    Value v;
    if (!c.expr->evaluate(st.env(), v)) return false;
    cells.push_back(text::display(v));
    // Width and alignment are settled once, since the heading is printed right after the first
    // record; a longer value in a later record no longer widens the column.
    if (first) {
      c.right = v.is_number();
      c.width = std::max(c.width, text::length(cells.back()));
    }
  }
  return true;
}

bool list_structure(Stmt& st) {
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done()) return false;
  store::WorkArea* wa = st.area(alias);
  if (!wa) return false;
  st.in.out.end_line();
  for (const std::string& line : structure_lines(*wa->table)) st.in.out.line(line);
  return true;
}

// Quotes inside the text are not doubled: the value is for reading, not for parsing back.
std::string memory_value(const Value& v) {
  if (v.is_text()) return "\"" + v.text() + "\"";
  return text::display(v);
}

std::string memory_line(const std::string& name, char type, const std::string& value) {
  return text::pad_right(text::upper(name), 12) + "Pub   " + std::string(1, type) + "  " + value;
}

// LIST MEMORY [LIKE pattern]: every variable with its type and value.
bool list_memory(Stmt& st) {
  std::string pattern;
  if (st.r.keyword("LIKE")) {
    // The pattern is taken raw, not evaluated, up to the end of the statement; the reader is then
    // moved there so that done() finds nothing left over.
    pattern = st.r.rest();
    st.r.seek(st.r.text().size());
  }
  if (!st.done()) return false;
  vars::VarStore& vs = st.env().vars();
  for (const std::string& name : vs.names()) {
    if (!pattern.empty() && !vars::like(pattern, name)) continue;
    if (const vars::Array* a = vs.array(name)) {
      st.in.out.line(memory_line(name, 'A', ""));
      // Items count from 1 and run row by row: with 3 columns, n = 5 gives row 4 / 3 + 1 = 2 and
      // column 4 % 3 + 1 = 2, shown as (2,2).
      for (size_t n = 1; n <= a->size(); ++n) {
        const Value& v = *a->item(n);
        std::string at = a->two_dimensional()
                             ? "(" + std::to_string((n - 1) / a->cols() + 1) + "," +
                                   std::to_string((n - 1) % a->cols() + 1) + ")"
                             : "(" + std::to_string(n) + ")";
        st.in.out.line("   " + text::pad_right(at, 12) + std::string(1, v.type_letter()) + "  " +
                       memory_value(v));
      }
      continue;
    }
    Value v = vs.get(name);
    st.in.out.line(memory_line(name, v.type_letter(), memory_value(v)));
  }
  return true;
}

bool list_records(Stmt& st, Scope::Kind fallback) {
  if (st.r.keyword("STRUCTURE")) return list_structure(st);
  if (st.r.keyword("MEMORY")) return list_memory(st);
  ListRequest req;
  if (!read_list_clauses(st, req)) return false;
  store::WorkArea* wa = st.area();
  if (!wa) return false;
  std::vector<Column> cols;
  if (req.items.empty()) {
    for (size_t i = 0; i < wa->table->fields().size(); ++i)
      cols.push_back(field_column(wa->table->fields(), static_cast<int>(i)));
  }
  for (expr::Expression& e : req.items) cols.push_back(expression_column(*wa, std::move(e)));
  Output& out = st.in.out;
  // Number and opening together identify this opening of the area; the pointer alone could not
  // tell whether it was closed meanwhile.
  int number = wa->number;
  uint64_t opening = wa->opening;
  ScopeWalk walk(st.env(), number, req.scope, fallback);
  std::vector<std::string> cells;
  // The cells' expressions may end in a handler that closes the area.
  auto cells_here = [&](bool first) {
    // `wa` is refreshed after the expressions have run and becomes null if the area has gone,
    // which ends the listing with false.
    return cells_of(st, *wa, cols, cells, first) && (wa = st.s().still_open(number, opening));
  };
  bool have = walk.next();
  // The first record is computed before the heading goes out because its values set the column
  // widths. With no record in scope the heading is still printed alone.
  if (have && !cells_here(true)) return false;
  out.line(heading_line(cols, !req.off));
  while (have) {
    // The line must go out before walk.next(), while recno, the deleted mark and the cells still
    // belong to the same record.
    out.line(record_line(cols, cells, !req.off, wa->table->recno(), wa->table->deleted()));
    have = walk.next();
    if (have && !cells_here(false)) return false;
  }
  // next() returns false both at the end of the scope and on an error; failed() tells them apart.
  return !walk.failed();
}

}  // namespace

// LIST and DISPLAY differ only in the fallback scope they hand to the walk.
bool cmd_list(Stmt& st) {
  return list_records(st, Scope::Kind::All);
}

bool cmd_display(Stmt& st) {
  return list_records(st, Scope::Kind::Next);
}

// The whole line is built first, so a failing expression or leftover text prints nothing, not even
// the values before it.
bool cmd_print(Stmt& st, bool new_line) {
  std::string line;
  bool first = true;
  if (!st.r.at_end()) {
    do {
      auto v = st.value();
      if (!v) return false;
      // A flag is used rather than a test for an empty line, so an empty first value still gets
      // its separator: "" and "a" give " a".
      if (!first) line += ' ';
      first = false;
      line += text::display(*v);
    } while (st.r.punct(','));
  }
  if (!st.done()) return false;
  if (new_line)
    st.in.out.start_line(line);
  else
    st.in.out.add(line);
  return true;
}

}  // namespace qel::interp
