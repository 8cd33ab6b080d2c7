// USE, SELECT, CREATE TABLE / CURSOR, CLOSE, FLUSH, PACK, ZAP, UNLOCK.
#include <cctype>

#include "platform/expr/low_files.h"
#include "platform/interp/statement.h"
#include "platform/store/paths.h"
#include "platform/text/codepage.h"

namespace qel::interp {

namespace {

// Drops what is remembered for the area in locates, so that an entry made for one table is not
// applied to the next one opened there.
void forget_area(Stmt& st, int area) {
  st.in.locates.erase(area);
}

// The area a USE ... IN names: a number (0: the lowest free one) or an open alias.
bool use_area(Stmt& st, int& area) {
  // Results have three meanings for cmd_use: above 0 is a definite area, -1 asks for the lowest
  // free one, and 0 (the caller's starting value) means no IN was given. IN 0 therefore gives -1,
  // and IN 3 gives 3.
  if (auto n = st.r.integer()) {
    if (*n > store::Session::kMaxAreas) return st.fail(err::kBadWorkArea);
    area = *n == 0 ? -1 : static_cast<int>(*n);
    return true;
  }
  std::string alias = st.r.name();
  if (alias.empty()) return st.fail(err::kSyntax);
  // 0 is the answer for an alias that is not open, so it can't be taken for an area number.
  area = st.s().area_of(alias);
  if (area == 0)
    return st.fail(err::kAliasNotFound, "Nie znaleziono aliasu " + text::upper(alias) + ".");
  return true;
}

// USE IN area without a file closes that area. IN 0 arrives as -1, names nothing open and succeeds
// without closing anything. The end of the statement is checked first, so trailing text leaves the
// table open.
bool close_in(Stmt& st) {
  int area = 0;
  if (!use_area(st, area) || !st.done()) return false;
  if (area > 0) {
    st.s().close(area);
    forget_area(st, area);
  }
  return true;
}

// ORDER [TAG] name | ORDER n after USE.
bool use_order(Stmt& st, OrderRequest& order, bool& wanted) {
  wanted = true;
  st.r.keyword("TAG");
  // A number is tried before a name. With a name, order.number stays at -1, which is how
  // IndexCommands::set_order knows to go by the tag.
  if (auto n = st.r.integer()) {
    order.number = static_cast<int>(*n);
    return true;
  }
  std::string tag = st.r.name();
  if (tag.empty()) return st.fail(err::kSyntax);
  order.tag = text::upper(tag);
  return true;
}

}  // namespace

bool cmd_use(Stmt& st) {
  Reader& r = st.r;
  store::Session& s = st.s();
  if (r.at_end()) {
    forget_area(st, s.current());
    s.close(s.current());
    return true;
  }
  // IN straight after USE means that no file follows, so this has to be tested before file_name()
  // reads the word as a name.
  if (r.keyword("IN")) return close_in(st);
  auto file = st.file_name();
  if (!file) return false;
  store::UseOptions opts;
  bool in_given = false, order_wanted = false;
  OrderRequest order;
  // Clauses may come in any order. A repeated ALIAS, IN or mode replaces the earlier one, while a
  // repeated INDEX adds to the list.
  while (!r.at_end()) {
    if (r.keyword("IN")) {
      if (!use_area(st, opts.area)) return false;
      in_given = true;
    } else if (r.keyword("AGAIN")) {
      opts.again = true;
    } else if (r.keyword("ALIAS")) {
      opts.alias = r.name();
      if (opts.alias.empty()) return st.fail(err::kSyntax);
    } else if (r.keyword("EXCLUSIVE")) {
      opts.mode = store::OpenMode::Exclusive;
    } else if (r.keyword("SHARED")) {
      opts.mode = store::OpenMode::Shared;
    } else if (r.keyword("NOUPDATE") || r.keyword("NOREQUERY")) {
      // Read-only opening is not offered by the session; the table opens as asked otherwise.
    } else if (r.keyword("ORDER")) {
      if (!use_order(st, order, order_wanted)) return false;
    } else if (r.keyword("INDEX")) {
      do {
        auto idx = st.file_name();
        if (!idx) return false;
        opts.idx_files.push_back(store::find_case_insensitive(
            store::with_default_ext(store::native_path(st.cx().data_dir(), *idx), ".idx")));
      } while (r.punct(','));
    } else {
      // Text is still left here, so done() settles the result and no table is opened.
      return st.done();
    }
  }
  // Both values are taken before s.use(), which can change the current area and fill the free one.
  // With area 2 current, no IN gives target 2, while IN 0 gives lowest_free(). The target serves
  // only forget_area(); s.use() gets the request in opts.
  int keep = s.current();
  int target = opts.area == 0 ? keep : opts.area < 0 ? s.lowest_free() : opts.area;
  forget_area(st, target);
  bool ok = s.use(*file, opts);
  // USE … ORDER stands on the first record of that order.
  if (ok && order_wanted) ok = st.in.index->set_order(s, *s.cur(), order) && s.go_top();
  // Has to follow the ordering step, which works on s.cur(), the table just opened. It also runs
  // when opening failed.
  if (in_given) s.select(keep);  // USE … IN leaves the current area as it was
  return ok;
}

bool cmd_select(Stmt& st) {
  Reader& r = st.r;
  store::Session& s = st.s();
  if (auto n = r.integer()) {
    if (*n > store::Session::kMaxAreas) return st.fail(err::kBadWorkArea);
    // done() comes first, so that SELECT 3 with stray text behind it doesn't switch areas.
    return st.done() && s.select(static_cast<int>(*n));
  }
  // In brackets the area is computed: a number selects by position, a text by alias.
  if (r.peek_punct('(')) {
    auto v = st.value();
    if (!v || !st.done()) return false;
    if (v->is_number()) {
      double n = v->number();
      // Written as a negated range so that NaN, which fails every comparison, is refused before
      // the cast. A fraction is cut off: 2.7 selects area 2.
      if (!(n >= 0 && n <= store::Session::kMaxAreas)) return st.fail(err::kBadWorkArea);
      return s.select(static_cast<int>(n));
    }
    if (!v->is_text()) return st.fail(err::kDataTypeMismatch);
    // Blanks around the alias are removed, as a value from a fixed-width field may be padded. The
    // letter rule below is not applied to a computed name.
    return s.select(text::alltrim(v->text()));
  }
  // The letter test below compares with lower-case letters. SELECT C with no alias c open gives
  // 'c' - 'a' + 1 = 3.
  std::string alias = r.name();
  if (alias.empty()) return st.fail(err::kSyntax);
  if (!st.done()) return false;
  // The letters A to J name areas 1 to 10 unless an alias is called so.
  if (alias.size() == 1 && alias[0] >= 'a' && alias[0] <= 'j' && s.area_of(alias) == 0)
    return s.select(alias[0] - 'a' + 1);
  return s.select(alias);
}

// --- CREATE TABLE / CURSOR

namespace {

struct TypeName {
  std::string_view word;
  char type;
};

// Words are matched whole, so INT and INTEGER both need their own entry and a cut form such as NUM
// is unknown.
constexpr TypeName kTypes[] = {
    {"CHARACTER", 'C'}, {"CHAR", 'C'},     {"VARCHAR", 'V'}, {"NUMERIC", 'N'},
    {"FLOAT", 'F'},     {"DATETIME", 'T'}, {"DATE", 'D'},    {"LOGICAL", 'L'},
    {"MEMO", 'M'},      {"INTEGER", 'I'},  {"INT", 'I'},     {"CURRENCY", 'Y'},
    {"DOUBLE", 'B'},    {"GENERAL", 'G'},  {"BLOB", 'W'},    {"VARBINARY", 'Q'},
};

// Accepts a one-letter code as it stands or a full word from kTypes: n gives 'N', int gives 'I'. 0
// marks an unknown type, which read_field reports.
char type_of(const std::string& word) {
  std::string w = text::upper(word);
  if (w.size() == 1 && std::string_view("CVNFDTLMIYBGWQ").find(w[0]) != std::string_view::npos)
    return w[0];
  for (const TypeName& t : kTypes)
    if (t.word == w) return t.type;
  return 0;
}

bool read_field(Stmt& st, store::FieldDef& f) {
  Reader& r = st.r;
  std::string name = r.name();
  std::string type = r.name();
  if (name.empty() || type.empty()) return st.fail(err::kSyntax);
  f.name = text::upper(name);
  f.type = type_of(type);
  if (!f.type) return st.fail(err::kSyntax, "Nieznany typ pola " + text::upper(type) + ".");
  // A bracket is accepted after any type: N(8,2) sets len 8 and dec 2. Without a second number dec
  // keeps its default, except for type B.
  if (r.punct('(')) {
    auto len = r.integer();
    if (!len || *len > 65535) return st.fail(err::kSyntax);
    f.len = static_cast<int>(*len);
    if (r.punct(',')) {
      auto dec = r.integer();
      if (!dec || *dec > 255) return st.fail(err::kSyntax);
      f.dec = static_cast<int>(*dec);
    } else if (f.type == 'B') {
      f.dec = f.len;  // B(d): the decimals shown
    }
    if (!r.punct(')')) return st.fail(err::kSyntax);
  } else if (f.type == 'C' || f.type == 'N' || f.type == 'F' || f.type == 'V' || f.type == 'Q') {
    // These types have no width of their own, so leaving it out is an error; the others keep the
    // default len.
    return st.fail(err::kSyntax, "Brak szerokości pola " + f.name + ".");
  }
  // NOT NULL leaves the flags alone, the same as giving neither phrase; only NULL sets the bit.
  if (r.keyword("NOT")) {
    if (!r.keyword("NULL")) return st.fail(err::kSyntax);
  } else if (r.keyword("NULL")) {
    f.flags |= 0x02;
  }
  return true;
}

// Reads the bracketed list and also checks that the statement ends after it, so a true result
// means that nothing is left to parse before the table is created.
bool read_fields(Stmt& st, store::Structure& out) {
  if (!st.r.punct('(')) return st.fail(err::kSyntax, "Brak listy pól.");
  do {
    store::FieldDef f;
    if (!read_field(st, f)) return false;
    out.push_back(f);
  } while (st.r.punct(','));
  if (!st.r.punct(')')) return st.fail(err::kSyntax);
  return st.done();
}

// The name after CREATE TABLE / CURSOR, which may touch the opening bracket.
std::optional<std::string> created_name(Stmt& st) {
  Reader& r = st.r;
  if (r.peek_punct('"') || r.peek_punct('\'') || r.peek_punct('(')) return st.file_name();
  std::string_view rest = r.rest();
  size_t e = 0;
  while (e < rest.size() && rest[e] != ' ' && rest[e] != '\t' && rest[e] != '(') ++e;
  if (e == 0) {
    st.fail(err::kSyntax);
    return std::nullopt;
  }
  // Moves just past the name. For tmp(id I) the scan stops after 3 characters, leaving the reader
  // at the bracket that read_fields expects.
  r.seek(r.pos() + e);
  return std::string(rest.substr(0, e));
}

}  // namespace

bool cmd_create(Stmt& st) {
  Reader& r = st.r;
  bool cursor = r.keyword("CURSOR");
  if (!cursor && !r.keyword("TABLE") && !r.keyword("DBF"))
    return st.fail(err::kUnknownPhrase, "Oczekiwano TABLE lub CURSOR.");
  auto name = created_name(st);
  if (!name) return false;
  // FREE is accepted and changes nothing.
  r.keyword("FREE");
  store::Structure fields;
  if (!read_fields(st, fields)) return false;
  store::Session& s = st.s();
  // Done only once the whole statement has been read, so a syntax error keeps the area's entry.
  forget_area(st, s.current());
  if (cursor) return s.create_cursor(*name, fields);
  store::CreateOptions co;
  co.clock = &st.cx().clock();
  return s.create(*name, fields, {}, co);
}

// --- closing and maintenance

bool cmd_close(Stmt& st) {
  Reader& r = st.r;
  const bool all = r.keyword("ALL");
  bool known = all || r.keyword("TABLES") || r.keyword("DATABASES") || r.keyword("DATA");
  if (!known) {
    if (r.keyword("INDEXES")) return st.done();  // no single-tag files are kept open
    return st.fail(err::kUnknownPhrase, "Oczekiwano ALL, TABLES lub DATABASES.");
  }
  // Allows CLOSE TABLES ALL. This ALL doesn't set the flag read at the start, so low-level files
  // stay open in that form.
  r.keyword("ALL");
  if (!st.done()) return false;
  // Every area is about to close, so no entry may remain.
  st.in.locates.clear();
  st.s().close_all();
  if (all) expr::LowFiles::of(st.cx()).close_all();  // CLOSE ALL takes the low-level files too
  return true;
}

// IN and FORCE are read for their syntax only: flush() takes no alias and works on the session.
bool cmd_flush(Stmt& st) {
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given)) return false;
  st.r.keyword("FORCE");
  return st.done() && st.s().flush();
}

// MEMO and DBF are optional and lead to the same pack() call.
bool cmd_pack(Stmt& st) {
  if (!st.r.keyword("MEMO")) st.r.keyword("DBF");
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done()) return false;
  return st.s().pack(alias);
}

bool cmd_zap(Stmt& st) {
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done()) return false;
  return st.s().zap(alias);
}

bool cmd_unlock(Stmt& st) {
  store::Session& s = st.s();
  if (st.r.keyword("ALL")) {
    if (!st.done()) return false;
    // Goes over the areas in use only, so each one has a table to unlock.
    for (int n : s.used_areas()) s.area(n)->table->unlock_all();
    return true;
  }
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done()) return false;
  // Resolves the area only to make the statement fail when there is none, since the result of
  // unlock() is not looked at.
  if (!st.area(alias)) return false;
  s.unlock(alias);
  return true;
}

}  // namespace qel::interp
