// COPY TO, COPY STRUCTURE TO and APPEND FROM, with their TYPE clauses.
#include "platform/store/copy.h"
#include "platform/interp/statement.h"

namespace qel::interp {

namespace {

// What the TYPE clause can name, shared by COPY TO and APPEND FROM, which each map it to their own
// store type. XL5 and XLS both become Xl5.
enum class FileType { Table, Fox2x, Sdf, Delimited, Xl5 };

// The character after DELIMITED WITH [CHARACTER]: bare or quoted ("'", ";").
bool read_delimiter(Stmt& st, char& c) {
  std::string_view rest = st.r.rest();
  // The quoted form is recognised by the same quote two characters on: ";" in quotes gives the
  // semicolon and moves on by 3. A lone quote mark does not match and is taken as the bare
  // character below.
  if (rest.size() >= 3 && (rest[0] == '"' || rest[0] == '\'') && rest[2] == rest[0]) {
    c = rest[1];
    st.r.seek(st.r.pos() + 3);
    return true;
  }
  // A byte from 0x80 up belongs to a UTF-8 character of several bytes, which the single char of
  // the result cannot hold.
  if (rest.empty() || static_cast<unsigned char>(rest[0]) >= 0x80)
    return st.fail(err::kSyntax, "Brak znaku ogranicznika.");
  c = rest[0];
  st.r.seek(st.r.pos() + 1);
  return true;
}

// DELIMITED [WITH TAB | WITH BLANK | WITH CHARACTER c | WITH q]
bool read_delimited(Stmt& st, transfer::Delimiters& d) {
  d = transfer::Delimiters::standard();
  if (!st.r.keyword("WITH")) return true;
  // The words have to be tried before a bare character, or WITH TAB would be read as the character
  // T.
  if (st.r.keyword("TAB")) return d = transfer::Delimiters::with_tab(), true;
  if (st.r.keyword("BLANK")) return d = transfer::Delimiters::with_blank(), true;
  char c = 0;
  // With CHARACTER the sign goes to with_character(), without it to with_quote(); the syntax for
  // the sign itself is the same.
  if (st.r.keyword("CHARACTER")) {
    if (!read_delimiter(st, c)) return false;
    d = transfer::Delimiters::with_character(c);
    return true;
  }
  if (!read_delimiter(st, c)) return false;
  d = transfer::Delimiters::with_quote(c);
  return true;
}

// [TYPE] FOX2X | SDF | DELIMITED … | XL5 | XLS when one comes next.
bool read_type(Stmt& st, FileType& type, transfer::Delimiters& d, bool& failed) {
  // The return value tells whether a clause was recognised, `failed` whether it was faulty. A
  // faulty clause therefore returns true, and the caller must look at `failed` before it goes on.
  failed = false;
  size_t at = st.r.pos();
  bool type_word = st.r.keyword("TYPE");
  if (st.r.keyword("FOX2X")) return type = FileType::Fox2x, true;
  if (st.r.keyword("SDF")) return type = FileType::Sdf, true;
  if (st.r.keyword("XL5") || st.r.keyword("XLS")) return type = FileType::Xl5, true;
  if (st.r.keyword("DELIMITED")) {
    type = FileType::Delimited;
    failed = !read_delimited(st, d);
    return true;
  }
  // After the word TYPE an unknown name is an error. Without that word the text may belong to
  // another clause, so the position is put back and the caller tries its other readers.
  if (type_word) {
    failed = !st.fail(err::kUnknownPhrase, "Nieznany typ pliku.");
    return true;
  }
  st.r.seek(at);
  return false;
}

// Everything that can follow the file name. The defaults describe a plain table in Windows-1250
// with all clauses left out. The scope in it is used by reference while the command runs, so the
// object has to live until the transfer ends.
struct Transfer {
  std::string file;
  std::vector<std::string> fields;
  Scope scope;
  FileType type = FileType::Table;
  transfer::Delimiters delimiters;
  text::CodePage code_page = text::CodePage::Win1250;
};

// The clauses after the file name, in any order.
bool read_transfer(Stmt& st, Transfer& t, bool scoped) {
  Reader& r = st.r;
  bool failed = false;
  while (!r.at_end()) {
    if (scoped && read_scope_clause(r, t.scope, st.env(), failed)) {
      if (failed) return false;
      continue;
    }
    if (r.keyword("FIELDS")) {
      // A repeated FIELDS clause replaces the earlier list; it does not add to it.
      t.fields = st.name_list();
      if (t.fields.empty()) return st.fail(err::kSyntax, "Brak listy pól.");
      continue;
    }
    if (read_type(st, t.type, t.delimiters, failed)) {
      if (failed) return false;
      continue;
    }
    if (read_code_page(st, t.code_page, failed)) {
      if (failed) return false;
      continue;
    }
    // No reader took the text, so it is left to st.done() as the rest of the statement.
    return st.done();
  }
  return true;
}

store::CopyType copy_type(FileType t) {
  switch (t) {
    case FileType::Fox2x:
      return store::CopyType::Fox2x;
    case FileType::Sdf:
      return store::CopyType::Sdf;
    case FileType::Delimited:
      return store::CopyType::Delimited;
    case FileType::Xl5:
      return store::CopyType::Xl5;
    default:
      return store::CopyType::Table;
  }
}

// Reads its own clauses instead of using read_transfer: scope, TYPE and code page have no meaning
// when no records are copied, and are not accepted here.
bool copy_structure(Stmt& st) {
  if (!st.r.keyword("TO")) return st.fail(err::kSyntax, "Oczekiwano TO.");
  auto file = st.file_name();
  if (!file) return false;
  store::CopySpec spec;
  spec.structure_only = true;
  Reader& r = st.r;
  while (!r.at_end()) {
    if (r.keyword("FIELDS")) {
      spec.fields = st.name_list();
      if (spec.fields.empty()) return st.fail(err::kSyntax, "Brak listy pól.");
    } else if (r.keyword("WITH") || r.keyword("CDX") || r.keyword("PRODUCTION")) {
      // The new table gets no index file: tags are built by the index layer.
    } else {
      return st.done();
    }
  }
  store::WorkArea* wa = st.area();
  if (!wa) return false;
  store::Session& s = st.s();
  return store::copy_to(s, {}, store::copy_destination(s, *file, store::CopyType::Table), spec);
}

}  // namespace

bool cmd_copy(Stmt& st) {
  if (st.r.keyword("STRUCTURE")) return copy_structure(st);
  if (!st.r.keyword("TO")) return st.fail(err::kSyntax, "Oczekiwano TO.");
  Transfer t;
  auto file = st.file_name();
  if (!file || !read_transfer(st, t, true)) return false;
  store::WorkArea* wa = st.area();
  if (!wa) return false;
  store::Session& s = st.s();
  store::CopySpec spec;
  // The same type goes to copy_destination and to the copy itself, so that the file name and the
  // content follow one format.
  spec.type = copy_type(t.type);
  spec.fields = t.fields;
  spec.delimiters = t.delimiters;
  spec.code_page = t.code_page;
  ScopeWalk walk(st.env(), wa->number, t.scope, Scope::Kind::All);
  // `spec` holds only a pointer to the walk, which in turn was built from `t`; both are locals
  // that must outlive the copy_to call.
  spec.walk = &walk;
  return store::copy_to(s, {}, store::copy_destination(s, *file, spec.type), spec);
}

bool append_from(Stmt& st) {
  Transfer t;
  auto file = st.file_name();
  if (!file || !read_transfer(st, t, true)) return false;
  // The shared reader accepts every scope clause, so those APPEND FROM does not take are refused
  // afterwards: NEXT or a similar scope changes `kind`, and WHILE fills `while_cond`.
  if (t.scope.kind != Scope::Kind::Default || t.scope.while_cond)
    return st.fail(err::kUnknownPhrase, "APPEND FROM przyjmuje tylko FOR.");
  // Can be decided only once all clauses are read, because FOR may stand before TYPE.
  if (t.scope.for_cond && t.type != FileType::Table)
    return st.fail(err::kUnknownPhrase, "FOR tylko przy dopisywaniu z tabeli.");
  if (!st.area()) return false;
  store::AppendSpec spec;
  spec.fields = t.fields;
  spec.delimiters = t.delimiters;
  spec.read.code_page = t.code_page;
  switch (t.type) {
    case FileType::Sdf:
      spec.type = store::AppendType::Sdf;
      break;
    case FileType::Delimited:
      spec.type = store::AppendType::Delimited;
      break;
    case FileType::Xl5:
      spec.type = store::AppendType::Xls;
      break;
    // Both table types are read the same way; the distinction matters only when writing.
    case FileType::Fox2x:
    case FileType::Table:
      spec.type = store::AppendType::Table;
      break;
  }
  if (t.scope.for_cond) {
    store::StoreEnv& env = st.env();
    const expr::Expression& cond = *t.scope.for_cond;
    // Captures references to the environment and to the condition inside `t`. That holds because
    // append_from runs before this function returns; the callback must not be kept any longer.
    spec.condition = [&env, &cond]() { return cond.test(env); };
  }
  return store::append_from(st.s(), {}, *file, spec);
}

}  // namespace qel::interp
