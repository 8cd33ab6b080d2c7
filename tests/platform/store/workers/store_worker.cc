// A separate process for the store's concurrency tests.
//
//   store_worker append <dbf> <n> [exclusive]
//                                         n appends; prints "A <seq>" after each returned one
//   store_worker count <dbf> <n> [mapped] n locked increments of field N in record 1; mapped:
//                                         records read through a mapping of the file, made
//                                         by a held read first
//   store_worker hold <dbf> shared|exclusive
//                                         opens, prints "open" (or "fail <error>"), waits for stdin
//                                         EOF
//   store_worker probe <file> <off> <len> prints "locked" or "free" (classic fcntl, no store code)
//   store_worker lockat <file> <off> <len>
//                                         holds a classic fcntl write lock until stdin EOF
//   store_worker run <dir> <n> <setup> <round>
//                                         in data folder <dir> runs the statements of <setup>
//                                         once, then those of <round> n times with the
//                                         variable I = 1..n; prints "R <i>" after each round
//   store_worker indexed <dbf> <n> [hold|shared|blank|cut|waiting]
//                                         exclusive use through a work area with the
//                                         table's tags: n appends of keyed_record(recno),
//                                         "A <recno>" after each; with hold it then
//                                         waits for stdin EOF (or a kill) without closing.
//                                         shared: in shared use, each record unlocked after
//                                         its REPLACE. blank: shared, then one more APPEND
//                                         BLANK, "B <recno>", and waits for stdin EOF (or a
//                                         kill) before its REPLACE. cut: shared, then one
//                                         more APPEND BLANK that kills the process once the
//                                         record is written, before the tags have its keys.
//                                         replaced: as cut, but killed inside the REPLACE
//                                         that follows the APPEND BLANK. flocked: shared,
//                                         in slices of 64 appends under the table's file
//                                         lock (SliceHold); flockedblank, flockedcut,
//                                         flockedreplaced: as blank, cut and replaced, the
//                                         last append under the slice's lock; "P <recno>"
//                                         after "A <recno>" as a slice is let go. waiting:
//                                         shared, then one more APPEND BLANK, "B <recno>",
//                                         its REPLACE after a line of stdin, "R <recno>",
//                                         and the end at stdin EOF (its lock goes with it)
//                                         Any of these with "whole" before it (wholeshared,
//                                         wholecut, wholeflockedcut...): each append and its
//                                         REPLACE as one append_values, the record handed
//                                         over whole; cut then kills once it is written.
//   store_worker rekey <dbf> <passes> slices|held|locked[wait|cut]
//                                         shared use with the tags, every record of the
//                                         table renamed once a pass (rekeyed_name), under
//                                         the table's file lock: slices: SliceHold of 64
//                                         changes; held: the lock, a ReadHold and an
//                                         IndexWriteHold over the whole pass. "C <recno> <pass>" after
//                                         each change, "P <pass>" once the lock is let go
//                                         after it; locked: the lock and the ReadHold,
//                                         each change's keys written at once; with "wait" after it, one
//                                         line of stdin before the next pass; with "cut",
//                                         killed after the first pass's changes (and the
//                                         end of the hold of its tags' pages), before the
//                                         hold of reads and the lock are let go
//   store_worker seeker <dbf> <n>         shared use with the tags: seeks record 1 by every
//                                         tag, prints "ready", waits for stdin EOF, then
//                                         prints "found <k> ok|bad": k of records 1..n found
//                                         by every tag, and whether the tags verify
//
// Exit status 0 on success. Writes with write(2) so that a parent that kills
// the worker has seen exactly the lines of the operations that returned.
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "keyed_record.h"
#include "platform/core/context.h"
#include "platform/interp/interpreter.h"
#include "platform/interp/statement_text.h"
#include "platform/store/bound_fields.h"
#include "platform/store/index_write_hold.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/store/table.h"
#include "platform/vars/var_store.h"

using qel::ErrorSink;
using qel::Value;
using qel::store::OpenMode;
using qel::store::Table;

namespace {

void say(const std::string& line) {
  std::string l = line + "\n";
  ssize_t n = ::write(1, l.data(), l.size());
  (void)n;
}

void wait_for_eof() {
  char c;
  while (::read(0, &c, 1) > 0) {
  }
}

void nap() {
  struct timespec ts {
    0, 100000
  };
  nanosleep(&ts, nullptr);
}

int appends(const char* dbf, int n, bool exclusive) {
  ErrorSink errors;
  auto t = Table::open(dbf, exclusive ? OpenMode::Exclusive : OpenMode::Shared, errors);
  if (!t) return say("fail " + std::to_string(errors.last().number)), 2;
  int pid_field = t->field_index("PID"), seq_field = t->field_index("SEQ");
  for (int i = 1; i <= n; ++i) {
    if (!t->append_blank()) return say("fail " + std::to_string(errors.last().number)), 3;
    if (!t->replace({{pid_field, Value(static_cast<int>(::getpid()))}, {seq_field, Value(i)}}))
      return say("fail " + std::to_string(errors.last().number)), 4;
    t->unlock_all();
    say("A " + std::to_string(i));
  }
  return 0;
}

// Passes every change on to the tags, except that an append's record (or
// with `in_replace` the REPLACE's after it) is followed by the end of the
// process before its keys reach them.
class CutAfterRecord : public qel::store::TableObserver {
 public:
  CutAfterRecord(qel::store::TableObserver& tags, bool in_replace)
      : tags_(tags), in_replace_(in_replace) {}
  void record_appending(uint32_t recno, std::string_view raw) override {
    tags_.record_appending(recno, raw);
  }
  void record_changed(uint32_t recno, std::string_view before, std::string_view after) override {
    if (before.empty() != in_replace_) ::raise(SIGKILL);
    tags_.record_changed(recno, before, after);
  }
  void table_rewritten() override { tags_.table_rewritten(); }
  void file_lock_changed(bool held) override { tags_.file_lock_changed(held); }
  void lock_leaving(uint32_t recno) override { tags_.lock_leaving(recno); }

 private:
  qel::store::TableObserver& tags_;
  bool in_replace_;
};

int indexed_appends(const char* dbf, int n, std::string how) {
  qel::Context cx;
  auto& s = qel::store::attach_session(cx);
  qel::store::UseOptions uo;
  const bool whole = how.rfind("whole", 0) == 0;
  if (whole) how.erase(0, 5);
  const bool flocked = how.rfind("flocked", 0) == 0;
  if (flocked && how.size() > 7) how.erase(0, 7);  // what the last append meets
  const bool shared = how == "shared" || how == "blank" || how == "cut" || how == "replaced" ||
                      how == "waiting" || flocked;
  uo.mode = shared ? OpenMode::Shared : OpenMode::Exclusive;
  if (!s.use(dbf, uo)) return say("fail " + std::to_string(cx.errors().last().number)), 2;
  auto fail = [&](int status) {
    say("fail " + std::to_string(cx.errors().last().number));
    return status;
  };
  std::optional<qel::store::SliceHold> slices;
  if (flocked) slices.emplace(s, 64, std::vector<std::string>{s.cur()->alias});
  // The next record's values by field number, for a whole append.
  auto append_whole = [&] {
    std::vector<std::pair<int, Value>> assign;
    for (auto& [name, v] : qel::store::testing::keyed_record(s.reccount() + 1))
      assign.emplace_back(s.cur()->table->field_index(name), v);
    return qel::store::append_values(s, *s.cur(), assign);
  };
  for (int i = 0; i < n; ++i) {
    if (whole) {
      if (!append_whole()) return fail(3);
    } else if (!s.append_blank()) {
      return fail(3);
    }
    const uint32_t r = s.recno();
    if (!whole && !s.replace({}, qel::store::testing::keyed_record(r))) return fail(4);
    const bool step = flocked && (how == "flocked" || i + 1 < n);
    if (step) slices->step();
    if (shared && !flocked) s.unlock();
    say("A " + std::to_string(r));
    // The slice let go: every record up to r is in the file.
    if (step && (i + 1) % 64 == 0) say("P " + std::to_string(r));
  }
  if (how == "cut" || how == "replaced") {
    qel::store::WorkArea& wa = *s.cur();
    CutAfterRecord cut(*wa.indexes, how == "replaced");
    wa.table->set_observer(&cut);
    if (whole) append_whole();
    s.append_blank();
    s.replace({}, qel::store::testing::keyed_record(s.recno()));
    return 5;  // not reached
  }
  if (how == "blank") {
    if (!s.append_blank()) return say("fail " + std::to_string(cx.errors().last().number)), 3;
    say("B " + std::to_string(s.recno()));
  }
  if (how == "waiting") {
    // An append whose REPLACE waits for the end of the input; then the
    // station goes, and its record lock with it.
    if (!s.append_blank()) return fail(3);
    const uint32_t r = s.recno();
    say("B " + std::to_string(r));
    char c;
    while (::read(0, &c, 1) == 1 && c != '\n') {
    }
    if (!s.replace({}, qel::store::testing::keyed_record(r))) return fail(4);
    say("R " + std::to_string(r));
    wait_for_eof();
  }
  if (how == "hold" || how == "blank") wait_for_eof();
  return 0;
}

int rekeys(const char* dbf, int passes, std::string how) {
  auto ends = [&](const char* what) {
    const size_t n = std::strlen(what);
    if (how.size() <= n || how.compare(how.size() - n, n, what) != 0) return false;
    return how.resize(how.size() - n), true;
  };
  const bool waits = ends("wait"), cut = ends("cut");
  qel::Context cx;
  auto& s = qel::store::attach_session(cx);
  qel::store::UseOptions uo;
  uo.mode = OpenMode::Shared;
  if (!s.use(dbf, uo)) return say("fail " + std::to_string(cx.errors().last().number)), 2;
  const std::string alias = s.cur()->alias;
  const uint32_t n = s.reccount();
  auto rename = [&](uint32_t r, int pass) {
    if (!s.go(r) ||
        !s.replace({}, {{"nazwa", Value(qel::store::testing::rekeyed_name(
                                          r, static_cast<uint32_t>(pass)))}}))
      return false;
    say("C " + std::to_string(r) + " " + std::to_string(pass));
    return true;
  };
  for (int pass = 1; pass <= passes; ++pass) {
    if (how == "slices") {
      qel::store::SliceHold slices(s, 64, {alias});
      for (uint32_t r = 1; r <= n; ++r) {
        slices.step();
        if (!rename(r, pass)) return 3;
      }
      if (cut) ::raise(SIGKILL);
    } else {
      if (!s.flock_wait(alias)) return 4;
      {
        qel::store::ReadHold reads(s);
        {
          std::optional<qel::store::IndexWriteHold> writes;
          if (how != "locked") writes.emplace(s, std::vector<std::string>{alias});
          for (uint32_t r = 1; r <= n; ++r)
            if (!rename(r, pass)) return 3;
        }
        if (cut) ::raise(SIGKILL);
      }
      s.unlock(alias);
    }
    say("P " + std::to_string(pass));
    if (waits) {
      char c;
      while (::read(0, &c, 1) == 1 && c != '\n') {
      }
    }
  }
  return 0;
}

int seeker(const char* dbf, uint32_t n) {
  qel::Context cx;
  auto& s = qel::store::attach_session(cx);
  qel::store::UseOptions uo;
  uo.mode = OpenMode::Shared;
  if (!s.use(dbf, uo)) return say("fail " + std::to_string(cx.errors().last().number)), 2;
  qel::store::WorkArea& wa = *s.cur();
  auto found_by_every_tag = [&](uint32_t r) {
    bool all = true;
    for (int tag = 1; tag <= 3; ++tag) {
      s.set_order(wa, tag);
      all = s.seek(wa, qel::store::testing::keyed_seek(r, tag)) && s.recno() == r && all;
    }
    return all;
  };
  if (!found_by_every_tag(1)) return say("fail first"), 3;
  say("ready");
  wait_for_eof();
  uint32_t found = 0;
  for (uint32_t r = 1; r <= n; ++r) found += found_by_every_tag(r);
  say("found " + std::to_string(found) + (wa.indexes->verify() ? " ok" : " bad"));
  return 0;
}

int counts(const char* dbf, int n, bool mapped) {
  ErrorSink errors;
  auto t = Table::open(dbf, OpenMode::Shared, errors);
  if (!t) return say("fail " + std::to_string(errors.last().number)), 2;
  if (mapped) {
    t->hold_reads(true);
    if (!t->read(1)) return 3;
    t->hold_reads(false);
  }
  int field = t->field_index("N");
  for (int i = 0; i < n; ++i) {
    while (!t->lock_record(1)) nap();  // another worker holds it: try again
    if (!t->read(1)) return 3;
    double v = t->get(field).number();
    if (!t->replace(field, Value(v + 1))) return 4;
    t->unlock_record(1);
  }
  return 0;
}

int hold(const char* dbf, const char* mode) {
  ErrorSink errors;
  auto t = Table::open(
      dbf, std::strcmp(mode, "exclusive") == 0 ? OpenMode::Exclusive : OpenMode::Shared, errors);
  say(t ? "open" : "fail " + std::to_string(errors.last().number));
  wait_for_eof();
  return t ? 0 : 1;
}

struct flock range(short type, const char* off, const char* len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(std::strtoull(off, nullptr, 0));
  fl.l_len = static_cast<off_t>(std::strtoull(len, nullptr, 0));
  return fl;
}

int probe(const char* file, const char* off, const char* len) {
  int fd = ::open(file, O_RDWR);
  if (fd < 0) return 2;
  struct flock fl = range(F_WRLCK, off, len);
  if (::fcntl(fd, F_GETLK, &fl) != 0) return 3;
  say(fl.l_type == F_UNLCK ? "free" : "locked");
  return 0;
}

int lock_at(const char* file, const char* off, const char* len) {
  int fd = ::open(file, O_RDWR);
  if (fd < 0) return 2;
  struct flock fl = range(F_WRLCK, off, len);
  say(::fcntl(fd, F_SETLK, &fl) == 0 ? "locked" : "busy");
  wait_for_eof();
  return 0;
}

int run_rounds(const char* dir, int n, const char* setup, const char* round) {
  qel::Context cx;
  cx.set_data_dir(dir);
  qel::interp::Interpreter in(cx);
  auto fail = [&] {
    say("fail " + std::to_string(cx.errors().last().number) + " " + cx.errors().last().message);
    return 3;
  };
  for (const std::string& s : qel::interp::split_statements(setup))
    if (!in.run(s)) return fail();
  const std::vector<std::string> body = qel::interp::split_statements(round);
  for (int i = 1; i <= n; ++i) {
    cx.vars->set("i", Value(i));
    for (const std::string& s : body)
      if (!in.run(s)) return fail();
    say("R " + std::to_string(i));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  std::string cmd = argv[1];
  if (cmd == "append" && (argc == 4 || argc == 5))
    return appends(argv[2], std::atoi(argv[3]), argc == 5);
  if (cmd == "count" && (argc == 4 || argc == 5))
    return counts(argv[2], std::atoi(argv[3]), argc == 5);
  if (cmd == "indexed" && (argc == 4 || argc == 5))
    return indexed_appends(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : "");
  if (cmd == "rekey" && argc == 5) return rekeys(argv[2], std::atoi(argv[3]), argv[4]);
  if (cmd == "seeker" && argc == 4)
    return seeker(argv[2], static_cast<uint32_t>(std::atoi(argv[3])));
  if (cmd == "hold" && argc == 4) return hold(argv[2], argv[3]);
  if (cmd == "probe" && argc == 5) return probe(argv[2], argv[3], argv[4]);
  if (cmd == "lockat" && argc == 5) return lock_at(argv[2], argv[3], argv[4]);
  if (cmd == "run" && argc == 6) return run_rounds(argv[2], std::atoi(argv[3]), argv[4], argv[5]);
  return 64;
}
