// The records a command acts on: a scope (ALL, NEXT n, RECORD n, REST) with
// FOR and WHILE conditions, as the platform's commands take them.
//
// - Without a scope a command takes its default (ALL for LIST, COUNT, SUM,
//   COPY, LOCATE; the current record for REPLACE, DELETE, RECALL, DISPLAY);
//   a FOR clause alone widens the current-record default to ALL, a WHILE
//   clause makes any default REST.
// - ALL starts at the top; REST and NEXT at the current record, RECORD n at n.
// - WHILE stops at the first record that fails it (the pointer stays there);
//   FOR skips records; NEXT n counts every record it passes, taken or not.
// - Afterwards the pointer is where the walk stopped: EOF after ALL and REST,
//   the last record passed after NEXT, record n after RECORD n.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/store/copy.h"
#include "platform/expr/expression.h"
#include "platform/interp/reader.h"
#include "platform/store/session.h"
#include "platform/store/store_env.h"

namespace qel::interp {

struct Scope {
  enum class Kind { Default, All, Next, Record, Rest };
  Kind kind = Kind::Default;
  uint32_t count = 0;  // NEXT n, RECORD n
  std::optional<expr::Expression> for_cond;
  std::optional<expr::Expression> while_cond;

  // The kind to walk with when the command's default is `fallback`.
  Kind effective(Kind fallback) const;
};

// Reads one scope, FOR or WHILE clause at the reader's position into
// `scope`. Returns false (position unchanged) when the next word starts none;
// sets `failed` after reporting a bad clause (no expression, a second scope).
bool read_scope_clause(Reader& r, Scope& scope, store::StoreEnv& env, bool& failed);

// Walks the records of `scope` in an area; see the rules above.
class ScopeWalk : public store::RecordWalk {
 public:
  ScopeWalk(store::StoreEnv& env, int area, const Scope& scope, Scope::Kind fallback);

  bool next() override;
  bool failed() const override { return failed_; }
  // After the record was read again under its lock: does it still pass FOR?
  bool still_taken();
  // Goes on in a later statement (CONTINUE): errors reported before it are no concern.
  void resume() { errors_ = env_.context().errors().count(); }
  // Records passed so far (NEXT counts these).
  uint32_t passed() const { return passed_; }

 private:
  store::WorkArea* area();
  bool start();
  bool advance();
  bool test(const expr::Expression& e);
  bool finish() { return done_ = true, false; }
  // An error reported since the walk began ends it as failed: its handler
  // may have closed or changed the tables under the walk.
  bool reported();

  store::StoreEnv& env_;
  int area_;
  uint64_t opening_ = 0;  // the opening the walk began on; a close or another one ends it
  Scope::Kind kind_;
  uint32_t count_;
  std::optional<expr::Expression> for_;
  std::optional<expr::Expression> while_;
  bool started_ = false;
  bool done_ = false;
  bool failed_ = false;
  uint32_t passed_ = 0;
  int errors_ = 0;  // the error count when the walk began
};

}  // namespace qel::interp
