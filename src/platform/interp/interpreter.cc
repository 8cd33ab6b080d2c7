#include "platform/interp/interpreter.h"

#include <array>

#include "platform/interp/statement.h"
#include "platform/interp/statement_text.h"
#include "platform/vars/var_store.h"

namespace qel::interp {

namespace {

struct Verb {
  std::string_view word;
  Handler fn;
};

// In this order for words cut to four letters: LOCA is LOCATE, not LOCAL.
constexpr std::array<Verb, 41> kVerbs{{
    {"USE", cmd_use},
    {"SELECT", cmd_select},
    {"CREATE", cmd_create},
    {"APPEND", cmd_append},
    {"REPLACE", cmd_replace},
    {"DELETE", cmd_delete},
    {"RECALL", cmd_recall},
    {"PACK", cmd_pack},
    {"ZAP", cmd_zap},
    {"GO", cmd_go},
    {"GOTO", cmd_go},
    {"SKIP", cmd_skip},
    {"LOCATE", cmd_locate},
    {"CONTINUE", cmd_continue},
    {"LIST", cmd_list},
    {"DISPLAY", cmd_display},
    {"COUNT", cmd_count},
    {"SUM", cmd_sum},
    {"AVERAGE", cmd_average},
    {"COPY", cmd_copy},
    {"FLUSH", cmd_flush},
    {"CLOSE", cmd_close},
    {"UNLOCK", cmd_unlock},
    {"SET", cmd_set},
    {"STORE", cmd_store},
    {"PUBLIC", cmd_public},
    {"PRIVATE", cmd_private},
    {"LOCAL", cmd_local},
    {"DIMENSION", cmd_dimension},
    {"DECLARE", cmd_dimension},
    {"RELEASE", cmd_release},
    {"SAVE", cmd_save},
    {"RESTORE", cmd_restore},
    {"DO", cmd_do},
    {"INDEX", cmd_index},
    {"SEEK", cmd_seek},
    {"REINDEX", cmd_reindex},
    {"CLEAR", nullptr},
    {"WAIT", nullptr},
    {"RETURN", nullptr},
    {"NOTE", nullptr},
}};

// A verb the console accepts and ignores (screen clearing, pauses).
bool ignored(Stmt&) {
  return true;
}

Handler find_verb(const std::string& word) {
  for (const Verb& v : kVerbs)
    if (v.word == word) return v.fn ? v.fn : ignored;
  for (const Verb& v : kVerbs)
    if (abbreviates(word, v.word)) return v.fn ? v.fn : ignored;
  return nullptr;
}

bool dispatch(Stmt& st) {
  Reader& r = st.r;
  if (r.punct('?')) return cmd_print(st, !r.punct('?'));
  if (r.punct('=')) return cmd_evaluate(st);
  size_t at = r.pos();
  if (char c = object_statement(r)) return c == '=' ? cmd_set_member(st) : cmd_evaluate(st);
  if (is_assignment(r)) {
    r.seek(at);
    return cmd_assign(st);
  }
  r.seek(at);
  std::string word = r.peek_word();
  if (word.empty()) return st.fail(err::kSyntax);
  if (Handler h = find_verb(word)) {
    r.keyword(word);
    return h(st);
  }
  // name(…) alone: a call of a function or procedure for its effects.
  r.name();
  if (r.peek_punct('(')) {
    r.seek(at);
    return cmd_evaluate(st);
  }
  return st.fail(err::kUnknownCommand, "Nierozpoznane polecenie: " + word + ".");
}

}  // namespace

Interpreter::Impl::Impl(Context& c, Interpreter::Sink sink)
    : cx(c),
      env(std::make_shared<store::StoreEnv>(c)),
      out(std::move(sink)),
      index(std::make_shared<IndexCommands>()) {}

Interpreter::Interpreter(Context& cx, Sink out)
    : impl_(std::make_unique<Impl>(cx, std::move(out))) {}

// Filters set by SET FILTER hold the environment, so it outlives the interpreter.
Interpreter::~Interpreter() {
  impl_->out.end_line();
}

store::StoreEnv& Interpreter::env() {
  return *impl_->env;
}

void Interpreter::set_index_commands(std::shared_ptr<IndexCommands> ix) {
  if (ix) impl_->index = std::move(ix);
}

void Interpreter::end_line() {
  impl_->out.end_line();
}

bool Interpreter::run(std::string_view statement) {
  std::string text = strip_comment(statement);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
  ErrorSink& errors = impl_->cx.errors();
  vars::VarStore& vs = impl_->env->vars();
  std::string missing;
  auto lookup = [&vs](std::string_view name) -> std::optional<std::string> {
    const Value* v = vs.find(name);
    if (!v || !v->is_text()) return std::nullopt;
    return v->text();
  };
  std::optional<std::string> expanded = substitute_macros(text, lookup, &missing);
  if (!expanded) {
    if (vs.exists(missing))  // a macro needs text
      errors.raise(err::kDataTypeMismatch, {}, text);
    else
      errors.raise(err::kVariableNotFound,
                   "Nie znaleziono zmiennej '" + text::upper(missing) + "'.", text);
    return false;
  }
  Reader r(*expanded);
  Stmt st{*impl_, r, *expanded};
  int before = errors.count();
  bool ok = dispatch(st);
  if (!ok && errors.count() == before) st.fail(err::kSyntax);
  // An error met deep inside (a damaged page on a walk, a memo that cannot
  // be read) fails the statement even when the command went on to its end.
  ok = ok && errors.count() == before;
  return ok;
}

}  // namespace qel::interp
