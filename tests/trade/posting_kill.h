// Postings in processes of their own, killed at random moments: the child
// is a fork of the test (its tables open as the test left them), the test
// kills it with SIGKILL and then looks at the files as the next station
// would. And the checks every posting kind shares: every unfiltered tag
// holds every record, turnover lines grouped by their register entry.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "platform/store/session.h"
#include "trade/trade_env.h"

namespace qel::trade::testing {

struct ChildEnd {
  bool killed = false;  // SIGKILL came before the child ended
  int status = -1;      // its exit status when it ended
};

// A child process running `post`, its exit status what `post` gives.
inline pid_t fork_child(const std::function<int()>& post) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int rc = post();
    std::fflush(nullptr);
    _exit(rc);
  }
  return pid;
}

// Runs `post` in a child process and kills it `kill_after_us` microseconds
// after its start (never when negative).
inline ChildEnd run_child(const std::function<int()>& post, int64_t kill_after_us = -1) {
  const pid_t pid = fork_child(post);
  ChildEnd end;
  if (pid < 0) return end;
  if (kill_after_us >= 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(kill_after_us));
    kill(pid, SIGKILL);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  end.killed = WIFSIGNALED(st);
  end.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return end;
}

// The posting journal of the warehouse whose stock cards are open as MG.
inline std::filesystem::path journal_of(store::Session& s) {
  return s.area(s.area_of("MG"))->table->path().parent_path() / "POSTING.JRN";
}

// How long the posting journal `journal` stays while `post` runs in a
// child that is let end: from its first appearing to its first going (or,
// `until_end`, to the child's end: several documents), in microseconds.
inline int64_t journal_time_us(const std::function<int()>& post,
                               const std::filesystem::path& journal, bool until_end = false) {
  const pid_t pid = fork_child(post);
  using clock = std::chrono::steady_clock;
  clock::time_point seen{}, gone{};
  int st = 0;
  while (waitpid(pid, &st, WNOHANG) == 0) {
    const bool there = std::filesystem::exists(journal);
    if (there && seen == clock::time_point{}) seen = clock::now();
    if (!there && !until_end && seen != clock::time_point{} && gone == clock::time_point{})
      gone = clock::now();
    std::this_thread::yield();
  }
  if (seen == clock::time_point{}) return 0;
  if (gone == clock::time_point{}) gone = clock::now();
  return std::chrono::duration_cast<std::chrono::microseconds>(gone - seen).count();
}

// Runs `post` in a child and kills it `after_us` microseconds after the
// posting journal `journal` names its `nth` document (documents posted one
// after another may follow each other with no gap), or lets it end when it
// does not.
inline ChildEnd kill_in_posting(const std::function<int()>& post,
                                const std::filesystem::path& journal, int64_t after_us,
                                int nth = 1) {
  const pid_t pid = fork_child(post);
  ChildEnd end;
  int st = 0;
  bool ended = false;
  std::string last;  // the document line of the journal seen last
  for (int seen = 0; seen < nth;) {
    std::string line;
    std::ifstream in(journal);
    // A whole first line: the document, which tells one from the next.
    if (std::getline(in, line) && !in.eof() && line != last) {
      ++seen;
      last = line;
    }
    if (seen == nth) break;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::yield();  // a short posting is not to slip by between looks
  }
  if (!ended) {
    std::this_thread::sleep_for(std::chrono::microseconds(after_us));
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
  }
  end.killed = WIFSIGNALED(st);
  end.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return end;
}

// Runs `post` in a child and kills it the moment the posting journal
// `journal` goes after it came (the posting committed), so what a posting
// does after its commit is cut off; lets the child end when it never does.
inline ChildEnd kill_after_commit(const std::function<int()>& post,
                                  const std::filesystem::path& journal) {
  const pid_t pid = fork_child(post);
  ChildEnd end;
  int st = 0;
  bool seen = false, ended = false;
  while (true) {
    const bool there = std::filesystem::exists(journal);
    if (there) seen = true;
    if (seen && !there) break;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      ended = true;
      break;
    }
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
  }
  end.killed = WIFSIGNALED(st);
  end.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return end;
}

// A fork shares the parent's open files, and so its locks (open file
// description locks): a child that is to be a station of its own opens its
// shared tables again, each in its area under its alias, order and record.
// Closing the inherited tables lets go of the locks the parent held on
// them: a lock meant to be held against the child is taken once it has
// reopened its tables.
inline bool reopen_shared_tables(store::Session& s) {
  for (int n : s.used_areas()) {
    store::WorkArea* wa = s.area(n);
    if (!wa || !wa->table || wa->table->mode() != store::OpenMode::Shared) continue;
    const std::filesystem::path file = wa->table->path();
    const std::string alias = wa->alias;
    const int order = s.order_number(*wa);
    const uint32_t recno = s.recno(alias);
    const bool eof = s.eof(alias);
    const int back = s.current();
    s.close(n);
    store::UseOptions uo;
    uo.alias = alias;
    uo.area = n;
    uo.again = true;  // a table open under two aliases
    if (!s.use(file, uo)) {
      std::fprintf(stderr, "reopen %s (%s) failed\n", alias.c_str(), file.string().c_str());
      return false;
    }
    store::WorkArea* again = s.area(n);
    if (order > 0) s.set_order(*again, order);
    if (!eof && recno > 0) s.go(recno, alias);
    s.select(back);
  }
  return true;
}

// Microseconds `post` takes in a child that is let end.
inline int64_t child_time_us(const std::function<int()>& post) {
  const auto t0 = std::chrono::steady_clock::now();
  run_child(post);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               t0)
      .count();
}

// Visible records of an alias for which `fn` is called.
inline size_t each_record(store::Session& s, const char* alias, const std::function<void()>& fn) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return 0;
  size_t n = 0;
  s.scan(*wa, [&] {
    if (!s.deleted(alias)) {
      ++n;
      fn();
    }
    return true;
  });
  return n;
}

// "" when every tag without a FOR clause of the alias walks as many
// undeleted records as the table holds; else what differs.
inline std::string tags_hold_every_record(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa || !wa->indexes) return "";
  const int back = s.order_number(*wa);
  s.set_order(*wa, 0);
  const size_t all = each_record(s, alias, [] {});
  std::string out;
  for (int t = 1; t <= wa->indexes->count(); ++t) {
    const store::TagBinding* tag = wa->indexes->tag(t);
    if (!tag || tag->filter) continue;
    s.set_order(*wa, t);
    const size_t n = each_record(s, alias, [] {});
    if (n != all)
      out += std::string(alias) + " tag " + tag->name + ": " + std::to_string(n) + " of " +
             std::to_string(all) + "; ";
  }
  s.set_order(*wa, back);
  return out;
}

// Undeleted records of an alias per value of a numeric field.
inline std::map<double, size_t> records_by(store::Session& s, const char* alias,
                                           const char* field) {
  std::map<double, size_t> out;
  each_record(s, alias, [&] { ++out[num(s, alias, field)]; });
  return out;
}

// Signed quantity of the undeleted turnover lines per goods.
inline std::map<double, double> turnover_by_goods(store::Session& s,
                                                  const std::function<double(double)>& sign) {
  std::map<double, double> out;
  each_record(s, "OBR",
              [&] { out[num(s, "OBR", "indeks")] += sign(num(s, "OBR", "ilosc")) * 1.0; });
  return out;
}

// The span the kills are spread over: the posting journal's life when the
// posting writes one, else (a posting without a journal) the child's run.
struct KillWindow {
  bool journal = false;
  int64_t us = 0;
};
inline KillWindow kill_window(const std::function<int()>& post,
                              const std::filesystem::path& journal, bool until_end = false) {
  if (const int64_t j = journal_time_us(post, journal, until_end); j > 0) return {true, j};
  return {false, child_time_us(post)};
}
inline ChildEnd kill_at(const KillWindow& w, const std::function<int()>& post,
                        const std::filesystem::path& journal, int64_t after_us, int nth = 1) {
  return w.journal ? kill_in_posting(post, journal, after_us, nth) : run_child(post, after_us);
}

}  // namespace qel::trade::testing
