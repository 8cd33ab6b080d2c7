/*
 * Gives the statement handlers their shared parsing and error reporting. The helpers read through
 * r, which moves on as clauses are consumed, and report through fail, which attaches the
 * statement's text. fail returns false, so a handler can report and leave in one return.
 */
#include "platform/interp/statement.h"

#include <cctype>

#include "platform/text/codepage.h"

namespace qel::interp {

bool Stmt::fail(int number, std::string message) {
  errors().raise(number, std::move(message), std::string(text));
  return false;
}

// Meant for after the last clause; at most 40 bytes of the leftover text are quoted.
bool Stmt::done() {
  if (r.at_end()) return true;
  std::string_view left = r.rest();
  return fail(err::kUnknownPhrase,
              "Nierozpoznana fraza lub słowo kluczowe: " + std::string(left.substr(0, 40)) + ".");
}

store::WorkArea* Stmt::area(std::string_view alias) {
  store::WorkArea* wa = s().area(alias);
  if (wa) return wa;
  if (alias.empty())
    fail(err::kNoTable);
  else
    fail(err::kAliasNotFound, "Nie znaleziono aliasu " + text::upper(alias) + ".");
  return nullptr;
}

// Without IN this returns true and leaves `alias` untouched, so `given` tells the cases apart. A
// number is turned into the alias of the table open in that area, so both forms end as an alias.
bool Stmt::in_clause(std::string& alias, bool& given) {
  given = false;
  if (!r.keyword("IN")) return true;
  given = true;
  if (auto n = r.integer()) {
    store::WorkArea* wa = s().area(static_cast<int>(*n));
    if (!wa) return fail(err::kNoTable);
    alias = wa->alias;
    return true;
  }
  std::string name = r.name();
  if (name.empty()) return fail(err::kSyntax);
  if (!s().area(name))
    return fail(err::kAliasNotFound, "Nie znaleziono aliasu " + text::upper(name) + ".");
  alias = text::upper(name);
  return true;
}

std::optional<Value> Stmt::value() {
  auto e = expression();
  if (!e) return std::nullopt;
  return e->evaluate(env());
}

std::optional<std::string> Stmt::file_name() {
  auto f = r.file_name(errors());
  if (!f) {
    fail(err::kSyntax, "Brak nazwy pliku.");
    return std::nullopt;
  }
  if (!f->expr) {
    if (f->literal.empty()) {
      fail(err::kSyntax, "Brak nazwy pliku.");
      return std::nullopt;
    }
    // A literal is returned as written, blanks included; only an expression's result is trimmed.
    return f->literal;
  }
  auto v = f->expr->evaluate(env());
  if (!v) return std::nullopt;
  if (!v->is_text() || text::alltrim(v->text()).empty()) {
    fail(err::kInvalidPath);
    return std::nullopt;
  }
  return text::alltrim(v->text());
}

std::vector<std::string> Stmt::name_list() {
  std::vector<std::string> out;
  do {
    size_t at = r.pos();
    std::string n = r.name();
    // alias.field and alias->field name the field.
    if (r.punct('.') || (r.punct('-') && r.punct('>'))) n = r.name();
    // Goes back to before the failed item but after its comma: "a, 5" yields a and leaves 5 for
    // done() to report.
    if (n.empty()) {
      r.seek(at);
      break;
    }
    out.push_back(n);
  } while (r.punct(','));
  return out;
}

bool read_code_page(Stmt& st, text::CodePage& cp, bool& failed) {
  failed = false;
  if (!st.r.keyword("AS")) return false;
  auto n = st.r.integer();
  if (n == 1250) {
    cp = text::CodePage::Win1250;
  } else if (n == 852) {
    cp = text::CodePage::Cp852;
  } else if (n == 620) {
    cp = text::CodePage::Mazovia;
  } else {
    // A missing number lands here as well, since an empty optional equals none of the pages. cp
    // keeps its value, and the negation turns fail's false into failed = true.
    failed = !st.fail(err::kBadArgument, "Nieobsługiwana strona kodowa.");
  }
  return true;
}

}  // namespace qel::interp
