/*
 * Parses scope, FOR and WHILE clauses and steps through the records they choose. read_scope_clause
 * takes one clause per call, so a caller repeats it until it returns false or sets `failed`;
 * ScopeWalk copies the finished Scope. Each successful next() leaves the table's pointer on a
 * taken record, and the following call steps on from wherever the pointer then stands. The walk
 * looks its area up again at each step instead of keeping a pointer, because the table may be
 * closed in between.
 */
#include "platform/interp/scope.h"

#include <cmath>

namespace qel::interp {

Scope::Kind Scope::effective(Kind fallback) const {
  if (kind != Kind::Default) return kind;
  // WHILE is asked before FOR: with both clauses and the fallback Next, the walk is REST, not ALL.
  if (while_cond) return Kind::Rest;
  if (for_cond && fallback == Kind::Next) return Kind::All;
  return fallback;
}

namespace {

// Returns true because the clause was recognised; `failed` carries the error, so callers must
// check both.
bool bad_clause(store::StoreEnv& env, bool& failed, const std::string& what) {
  env.context().errors().raise(err::kUnknownPhrase, "Nieprawidłowa fraza " + what + ".", what);
  failed = true;
  return true;
}

// The number after NEXT or RECORD: an expression giving a whole number >= 0.
bool read_count(Reader& r, store::StoreEnv& env, uint32_t& out, bool& failed) {
  auto e = r.expression(env.context().errors());
  if (!e) return failed = true, true;
  auto v = e->evaluate(env);
  if (!v) return failed = true, true;
  // Written as a negated range so that NaN is refused too; 4294967295 is the largest uint32_t. A
  // fraction is dropped below: 2.7 becomes 2.
  if (!v->is_number() || !(v->number() >= 0 && v->number() <= 4294967295.0)) {
    env.context().errors().raise(err::kBadArgument, {}, e->text());
    return failed = true, true;
  }
  out = static_cast<uint32_t>(std::floor(v->number()));
  return true;
}

}  // namespace

bool read_scope_clause(Reader& r, Scope& scope, store::StoreEnv& env, bool& failed) {
  failed = false;
  size_t at = r.pos();
  auto scope_kind = [&](Scope::Kind k, const char* word) {
    if (scope.kind != Scope::Kind::Default) return bad_clause(env, failed, word);
    scope.kind = k;
    return true;
  };
  if (r.keyword("ALL")) return scope_kind(Scope::Kind::All, "ALL");
  if (r.keyword("REST")) return scope_kind(Scope::Kind::Rest, "REST");
  if (r.keyword("NEXT")) {
    // A second scope sets `failed`, and its count is then left unread.
    scope_kind(Scope::Kind::Next, "NEXT");
    return failed || read_count(r, env, scope.count, failed);
  }
  if (r.keyword("RECORD")) {
    scope_kind(Scope::Kind::Record, "RECORD");
    return failed || read_count(r, env, scope.count, failed);
  }
  bool is_for = r.keyword("FOR");
  if (is_for || r.keyword("WHILE")) {
    std::optional<expr::Expression>& slot = is_for ? scope.for_cond : scope.while_cond;
    if (slot) return bad_clause(env, failed, is_for ? "FOR" : "WHILE");
    slot = r.expression(env.context().errors());
    if (!slot) failed = true;
    return true;
  }
  // The keyword attempts have skipped blanks, so the position is put back.
  r.seek(at);
  return false;
}

// --- walking

ScopeWalk::ScopeWalk(store::StoreEnv& env, int area, const Scope& scope, Scope::Kind fallback)
    : env_(env),
      area_(area),
      kind_(scope.effective(fallback)),
      count_(scope.count),
      for_(scope.for_cond),
      while_(scope.while_cond) {
  if (store::WorkArea* wa = env_.session().area(area_)) opening_ = wa->opening;
  errors_ = env_.context().errors().count();
  // A command with no clauses has count 0, which would walk nothing; 1 makes it the current
  // record.
  if (fallback == Scope::Kind::Next && scope.kind == Scope::Kind::Default &&
      kind_ == Scope::Kind::Next)
    count_ = 1;
}

store::WorkArea* ScopeWalk::area() {
  if (reported()) return nullptr;
  return env_.session().still_open(area_, opening_);
}

bool ScopeWalk::reported() {
  if (env_.context().errors().count() != errors_) failed_ = true;
  return failed_;
}

bool ScopeWalk::test(const expr::Expression& e) {
  std::optional<bool> ok = e.test(env_);
  if (!ok) failed_ = true;
  return ok.value_or(false);
}

bool ScopeWalk::still_taken() {
  if (reported() || !area()) return false;
  if (!for_) return true;
  // The walked area is selected only for the test; the earlier selection comes back even when the
  // test fails.
  int keep = env_.session().current();
  env_.session().select(area_);
  bool take = test(*for_);
  env_.session().select(keep);
  return take && !reported() && area();
}

bool ScopeWalk::start() {
  store::WorkArea* wa = area();
  if (!wa) return false;
  store::Session& s = env_.session();
  switch (kind_) {
    case Scope::Kind::All:
      return s.go_top(wa->alias);
    case Scope::Kind::Record:
      if (!s.go(count_, wa->alias)) return failed_ = true, false;
      return true;
    case Scope::Kind::Next:
      return count_ > 0 && !wa->eof;
    default:
      return !wa->eof;
  }
}

bool ScopeWalk::advance() {
  store::WorkArea* wa = area();
  if (!wa || wa->eof) return false;
  if (kind_ == Scope::Kind::Record) return false;
  // Checked before skipping, so in record order NEXT 3 from record 5 passes 5, 6 and 7 and leaves
  // the pointer on 7.
  if (kind_ == Scope::Kind::Next && passed_ >= count_) return false;
  if (!env_.session().skip(1, wa->alias)) return failed_ = true, false;
  return true;
}

bool ScopeWalk::next() {
  if (done_) return false;
  if (reported()) return finish();
  if (!started_) {
    started_ = true;
    if (!start()) return finish();
  } else if (!advance()) {
    return finish();
  }
  for (;;) {
    store::WorkArea* wa = area();
    if (!wa || wa->eof) return finish();
    // Counted before FOR is tested, so records it skips use up NEXT's count too.
    ++passed_;
    // Conditions read the walked area's fields by bare name.
    int keep = env_.session().current();
    env_.session().select(area_);
    bool stop = while_ && !test(*while_);
    bool take = !stop && !failed_ && (!for_ || test(*for_));
    env_.session().select(keep);
    // Evaluating a condition may have reported an error or closed the table, so both are checked
    // before the record is handed out.
    if (stop || reported() || !area()) return finish();
    if (take) return true;
    if (!advance()) return finish();
  }
}

}  // namespace qel::interp
