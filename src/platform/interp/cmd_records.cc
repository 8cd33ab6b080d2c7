// APPEND BLANK, REPLACE, DELETE, RECALL, GO, SKIP, LOCATE, CONTINUE.
#include <algorithm>
#include <cmath>

#include "platform/interp/statement.h"
#include "platform/text/codepage.h"

namespace qel::interp {

namespace {

// Scope clauses and IN in any order, up to the end of the statement.
bool read_scope_and_in(Stmt& st, Scope& scope, std::string& alias) {
  bool failed = false;
  bool in_given = false;
  while (!st.r.at_end()) {
    if (read_scope_clause(st.r, scope, st.env(), failed)) {
      if (failed) return false;
      continue;
    }
    if (st.r.peek_word() == "IN") {
      if (in_given) return st.done();
      if (!st.in_clause(alias, in_given)) return false;
      continue;
    }
    if (st.r.keyword("NOOPTIMIZE")) continue;
    return st.done();
  }
  return true;
}

// Runs `fn` on each record of the scope with the area selected.
template <class Fn>
bool each_record(Stmt& st, const std::string& alias, const Scope& scope, Scope::Kind fallback,
                 Fn fn) {
  store::WorkArea* wa = st.area(alias);
  if (!wa) return false;
  store::Session& s = st.s();
  int keep = s.current();
  s.select(wa->number);
  int number = wa->number;
  uint64_t opening = wa->opening;
  ScopeWalk walk(st.env(), number, scope, fallback);
  bool ok = true;
  // The walk gives a record only while the area is still open as it began.
  while (ok && walk.next()) ok = fn(*s.still_open(number, opening), walk);
  s.select(keep);
  return ok && !walk.failed();
}

// The records one command changes, each under the lock the command takes
// by itself and read again under it before anything is computed from them;
// written once each at commit(), dropped otherwise.
class RecordChange {
 public:
  explicit RecordChange(store::Session& s) : s_(s) {}
  RecordChange(const RecordChange&) = delete;
  RecordChange& operator=(const RecordChange&) = delete;
  ~RecordChange() {
    for (const Opened& o : areas_)
      if (store::WorkArea* wa = s_.still_open(o.number, o.opening)) s_.end_change(*wa, false);
  }
  // An area at its end has no record to change: nothing to do.
  bool begin(store::WorkArea& wa) {
    if (wa.eof || wa.table->recno() == 0 || taken(wa)) return true;
    Opened o{wa.number, wa.opening};
    if (!s_.begin_change(wa)) return false;
    areas_.push_back(o);
    return true;
  }
  // Every area of the change still open as it was (a handler may close them).
  bool intact() {
    for (const Opened& o : areas_)
      if (!s_.still_open(o.number, o.opening)) return false;
    return true;
  }
  bool commit() {
    bool ok = intact();
    for (const Opened& o : areas_)
      if (store::WorkArea* wa = s_.still_open(o.number, o.opening))
        ok = s_.end_change(*wa, ok) && ok;
    areas_.clear();
    return ok;
  }

 private:
  struct Opened {
    int number;
    uint64_t opening;
  };
  bool taken(const store::WorkArea& wa) const {
    return std::any_of(areas_.begin(), areas_.end(), [&](const Opened& o) {
      return o.number == wa.number && o.opening == wa.opening;
    });
  }
  store::Session& s_;
  std::vector<Opened> areas_;
};

// A command over many records of a shared table locks the whole table once
// for the run (waiting as a command's own lock does) and lets go at its end,
// unless the station held that lock before; a record lock of ours on the
// current record keeps the per-record locks, so UNLOCK's effect never
// reaches a lock the station took itself. Under the held lock each record
// needs no lock of its own.
class RunLock {
 public:
  RunLock(Stmt& st, const std::string& alias, const Scope& scope) : s_(st.s()) {
    store::WorkArea* wa = st.area(alias);
    if (!wa) return;
    store::Table& t = *wa->table;
    const Scope::Kind k = scope.effective(Scope::Kind::Next);
    const bool many =
        k == Scope::Kind::All || k == Scope::Kind::Rest || (k == Scope::Kind::Next && scope.count > 1);
    if (!many || t.mode() != store::OpenMode::Shared || t.holds_file_lock()) return;
    if (t.recno() != 0 && t.holds_record_lock(t.recno())) return;
    number_ = wa->number;
    opening_ = wa->opening;
    failed_ = !s_.flock_wait(alias);
    if (failed_) number_ = -1;
  }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock() {
    if (number_ < 0) return;
    if (store::WorkArea* wa = s_.still_open(number_, opening_)) wa->table->unlock_all();
  }
  bool failed() const { return failed_; }

 private:
  store::Session& s_;
  int number_ = -1;
  uint64_t opening_ = 0;
  bool failed_ = false;
};

bool mark_deleted(Stmt& st, bool deleted) {
  Scope scope;
  std::string alias;
  if (!read_scope_and_in(st, scope, alias)) return false;
  RunLock run(st, alias, scope);
  if (run.failed()) return false;
  auto mark = [&](store::WorkArea& wa, ScopeWalk& walk) {
    RecordChange change(st.s());
    if (!change.begin(wa)) return false;
    if (!walk.still_taken()) return !walk.failed() && change.intact();
    return wa.table->set_deleted(deleted) && change.commit();
  };
  return each_record(st, alias, scope, Scope::Kind::Next, mark);
}

}  // namespace

bool cmd_append(Stmt& st) {
  if (st.r.keyword("FROM")) return append_from(st);
  if (!st.r.keyword("BLANK")) return st.fail(err::kUnknownPhrase, "Oczekiwano BLANK lub FROM.");
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done()) return false;
  return st.area(alias) && st.s().append_blank(alias);
}

// REPLACE f WITH e [ADDITIVE] [, f2 WITH e2 …] [scope] [FOR] [WHILE] [IN area]
bool cmd_replace(Stmt& st) {
  struct Assignment {
    std::string field;
    std::string alias;  // alias.field names another area's field
    expr::Expression value;
  };
  std::vector<Assignment> list;
  Reader& r = st.r;
  Scope scope;
  // Clauses may also come first (REPLACE ALL f WITH e), unless the word is a
  // field named like one (REPLACE rest WITH …).
  for (bool failed = false;;) {
    size_t at = r.pos();
    r.name();
    bool field_next = r.keyword("WITH");
    r.seek(at);
    if (field_next || !read_scope_clause(r, scope, st.env(), failed)) break;
    if (failed) return false;
  }
  do {
    std::string a, f = r.name();
    if (r.punct('.') || (r.punct('-') && r.punct('>'))) a = text::upper(f), f = r.name();
    if (f.empty() || !r.keyword("WITH")) return st.fail(err::kSyntax);
    auto e = st.expression();
    if (!e) return false;
    r.keyword("ADDITIVE");
    list.push_back({f, a, std::move(*e)});
  } while (r.punct(','));
  std::string alias;
  if (!read_scope_and_in(st, scope, alias)) return false;
  // Fields are found once; a name that is none fails before any record changes.
  store::WorkArea* target = st.area(alias);
  if (!target) return false;
  std::vector<std::pair<store::WorkArea*, int>> slots;
  for (const Assignment& as : list) {
    store::WorkArea* wa = as.alias.empty() ? target : st.area(as.alias);
    if (!wa) return false;
    int i = wa->table->field_index(as.field);
    if (i < 0)
      return st.fail(err::kFieldNotFound, "Nie znaleziono pola " + text::upper(as.field) + ".");
    slots.emplace_back(wa, i);
  }
  // Areas by number and opening: a handler called out to may close them.
  std::vector<std::pair<int, uint64_t>> opened;
  for (auto& slot : slots) opened.emplace_back(slot.first->number, slot.first->opening);
  auto area_of = [&](size_t k) { return st.s().still_open(opened[k].first, opened[k].second); };
  RunLock run(st, alias, scope);
  if (run.failed()) return false;
  return each_record(st, alias, scope, Scope::Kind::Next, [&](store::WorkArea&, ScopeWalk& walk) {
    RecordChange change(st.s());
    for (size_t k = 0; k < slots.size(); ++k) {
      store::WorkArea* wa = area_of(k);
      if (!wa || !change.begin(*wa)) return false;
    }
    if (!walk.still_taken()) return !walk.failed() && change.intact();
    // Each expression sees the fields set before it; the records go out at
    // the end. Any error reported while computing them (a damaged memo read
    // among them) drops the whole change.
    int before = st.errors().count();
    for (size_t k = 0; k < list.size(); ++k) {
      Value v;
      if (!list[k].value.evaluate(st.env(), v) || st.errors().count() != before) return false;
      store::WorkArea* wa = area_of(k);
      if (!wa || !change.intact()) return false;
      if (wa->eof || wa->table->recno() == 0) continue;  // another area at its end
      if (!wa->table->replace(slots[k].second, v)) return false;
    }
    return change.commit();
  });
}

bool cmd_delete(Stmt& st) {
  if (st.r.keyword("TAG")) return delete_tag(st);
  return mark_deleted(st, true);
}

bool cmd_recall(Stmt& st) {
  return mark_deleted(st, false);
}

// GO [RECORD] n | TOP | BOTTOM [IN area]
bool cmd_go(Stmt& st) {
  Reader& r = st.r;
  enum { Top, Bottom, Number } where = Number;
  std::optional<Value> n;
  if (r.keyword("TOP")) {
    where = Top;
  } else if (r.keyword("BOTTOM")) {
    where = Bottom;
  } else {
    r.keyword("RECORD");
    n = st.value();
    if (!n) return false;
  }
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done() || !st.area(alias)) return false;
  store::Session& s = st.s();
  if (where == Top) return s.go_top(alias);
  if (where == Bottom) return s.go_bottom(alias);
  if (!n->is_number()) return st.fail(err::kDataTypeMismatch);
  double d = std::floor(n->number());
  if (!(d >= 1 && d <= 4294967295.0)) return st.fail(err::kRecordOutOfRange);
  return s.go(static_cast<uint32_t>(d), alias);
}

// SKIP [n] [IN area]
bool cmd_skip(Stmt& st) {
  double n = 1;
  if (!st.r.at_end() && st.r.peek_word() != "IN") {
    auto v = st.value();
    if (!v) return false;
    if (!v->is_number()) return st.fail(err::kDataTypeMismatch);
    n = std::trunc(v->number());
    if (!(std::fabs(n) <= 4294967295.0)) return st.fail(err::kBadArgument);
  }
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done() || !st.area(alias)) return false;
  return st.s().skip(static_cast<int64_t>(n), alias);
}

namespace {

// One step of a LOCATE walk: FOUND() tells whether it stopped on a record.
bool locate_step(store::Session& s, store::WorkArea& wa, ScopeWalk& walk) {
  int number = wa.number;
  uint64_t opening = wa.opening;
  bool found = walk.next();
  if (store::WorkArea* still = s.still_open(number, opening)) still->found = found;
  return !walk.failed();
}

}  // namespace

// LOCATE [scope] [FOR cond] [WHILE cond]
bool cmd_locate(Stmt& st) {
  Scope scope;
  bool failed = false;
  while (read_scope_clause(st.r, scope, st.env(), failed))
    if (failed) return false;
  if (!st.done()) return false;
  store::WorkArea* wa = st.area();
  if (!wa) return false;
  Locate& l = st.in.locates[wa->number];
  l.walk = std::make_unique<ScopeWalk>(st.env(), wa->number, scope, Scope::Kind::All);
  return locate_step(st.s(), *wa, *l.walk);
}

bool cmd_continue(Stmt& st) {
  if (!st.done()) return false;
  store::WorkArea* wa = st.area();
  if (!wa) return false;
  auto it = st.in.locates.find(wa->number);
  if (it == st.in.locates.end()) return st.fail(err::kSyntax, "CONTINUE bez LOCATE.");
  it->second.walk->resume();
  return locate_step(st.s(), *wa, *it->second.walk);
}

}  // namespace qel::interp
