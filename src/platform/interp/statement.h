// What the handlers of the statements share: the interpreter's state and
// the statement being read, with the small helpers every handler needs.
// Internal to the interpreter.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/interp/index_commands.h"
#include "platform/interp/interpreter.h"
#include "platform/interp/output.h"
#include "platform/interp/reader.h"
#include "platform/interp/scope.h"
#include "platform/store/session.h"
#include "platform/store/store_env.h"
#include "platform/text/codepage.h"

namespace qel::interp {

// LOCATE's walk, kept per work area for CONTINUE.
struct Locate {
  std::unique_ptr<ScopeWalk> walk;
};

struct Interpreter::Impl {
  Impl(Context& c, Interpreter::Sink sink);
  Context& cx;
  std::shared_ptr<store::StoreEnv> env;
  Output out;
  std::shared_ptr<IndexCommands> index;
  std::map<int, Locate> locates;
};

struct Stmt {
  Interpreter::Impl& in;
  Reader& r;
  std::string_view text;

  Context& cx() { return in.cx; }
  store::Session& s() { return in.env->session(); }
  store::StoreEnv& env() { return *in.env; }
  ErrorSink& errors() { return in.cx.errors(); }

  // Reports `number` for this statement; returns false.
  bool fail(int number, std::string message = {});
  // True at the end of the statement; otherwise reports 36 on what is left.
  bool done();
  // The area `alias` names ("" = current) or reports 52 / 13.
  store::WorkArea* area(std::string_view alias = {});
  // An IN clause (IN n | IN alias) when one comes next: the alias of that
  // area in `alias`. False after reporting a bad one.
  bool in_clause(std::string& alias, bool& given);

  std::optional<expr::Expression> expression() { return r.expression(errors()); }
  std::optional<Value> value();  // reads and evaluates an expression
  // A file name clause evaluated to text; nullopt after reporting.
  std::optional<std::string> file_name();
  // A list of names separated by commas (FIELDS a, b).
  std::vector<std::string> name_list();
};

// AS 1250 | AS 852 | AS 620 (Mazovia): the code page of a foreign file.
// True when the clause came (`failed` after reporting a page not known).
bool read_code_page(Stmt& st, text::CodePage& cp, bool& failed);

using Handler = bool (*)(Stmt&);

// --- handlers, one per verb (grouped by file)
// cmd_tables.cc
bool cmd_use(Stmt& st);
bool cmd_select(Stmt& st);
bool cmd_create(Stmt& st);
bool cmd_close(Stmt& st);
bool cmd_flush(Stmt& st);
bool cmd_pack(Stmt& st);
bool cmd_zap(Stmt& st);
bool cmd_unlock(Stmt& st);
// cmd_records.cc
bool cmd_append(Stmt& st);
bool cmd_replace(Stmt& st);
bool cmd_delete(Stmt& st);
bool cmd_recall(Stmt& st);
bool cmd_go(Stmt& st);
bool cmd_skip(Stmt& st);
bool cmd_locate(Stmt& st);
bool cmd_continue(Stmt& st);
// cmd_list.cc
bool cmd_list(Stmt& st);
bool cmd_display(Stmt& st);
bool cmd_print(Stmt& st, bool new_line);
// cmd_aggregate.cc
bool cmd_count(Stmt& st);
bool cmd_sum(Stmt& st);
bool cmd_average(Stmt& st);
// cmd_copy.cc
bool cmd_copy(Stmt& st);
bool append_from(Stmt& st);
// cmd_vars.cc
bool is_assignment(Reader& r);
bool cmd_assign(Stmt& st);
bool cmd_store(Stmt& st);
bool cmd_public(Stmt& st);
bool cmd_private(Stmt& st);
bool cmd_local(Stmt& st);
bool cmd_dimension(Stmt& st);
bool cmd_release(Stmt& st);
bool cmd_save(Stmt& st);
bool cmd_restore(Stmt& st);
// cmd_set.cc
bool cmd_set(Stmt& st);
// cmd_do.cc
bool cmd_do(Stmt& st);
bool cmd_evaluate(Stmt& st);
// cmd_object.cc
// '=' for head.member… = expr, '(' for head.member…(…), else 0.
char object_statement(Reader& r);
bool cmd_set_member(Stmt& st);
// DO name when no procedure has the name: a window class or a window's routine.
bool do_named(Stmt& st, const std::string& name, std::vector<Value>& args);
// cmd_index.cc
bool cmd_index(Stmt& st);
bool cmd_seek(Stmt& st);
bool cmd_reindex(Stmt& st);
bool delete_tag(Stmt& st);
bool set_order(Stmt& st);

}  // namespace qel::interp
