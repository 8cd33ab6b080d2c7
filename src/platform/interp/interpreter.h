// The command interpreter of the store's console language: one statement at
// a time, over the context's Session (work areas) and VarStore (memory
// variables), with DO and function calls reaching the context's Registry.
//
// Contract:
// - run() executes one statement: keywords in any letter case and cut to
//   four letters, `*` / NOTE / `&&` comments, `&name` macros substituted
//   first. A statement that fails reports one error to cx.errors() (16 an
//   unknown verb, 10 a statement that cannot be read, 36 an unknown clause,
//   or the number of the failing operation) and returns false; nothing
//   throws and no input crashes it. Any error reported while the statement
//   runs makes it fail, even when the command itself went on to its end.
// - LIST, DISPLAY and `?` write UTF-8 text to the output sink, lines ending
//   in '\n'. `?` starts a new line and leaves it open so that `??` can add
//   to it; end_line() closes a line left open (at the end of a run of
//   statements).
// - Statements over index tags go to the IndexCommands installed (the
//   default reports 16).
#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/context.h"
#include "platform/interp/index_commands.h"
#include "platform/store/store_env.h"

namespace qel::interp {

class Interpreter {
 public:
  using Sink = std::function<void(std::string_view text)>;

  // Attaches a Session and a VarStore to `cx` when it has none.
  explicit Interpreter(Context& cx, Sink out = {});
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  bool run(std::string_view statement);
  void end_line();

  store::StoreEnv& env();
  void set_index_commands(std::shared_ptr<IndexCommands> ix);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qel::interp
