// What every benchmark's SQLite side needs: a statement run or failing
// loudly, and a prepared statement with chained binds. Header-only, since
// each benchmark is one program.
#pragma once
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "bench_kit.h"

namespace qel::bench {

// Runs `sql`; a failure ends the benchmark, as its figures would be wrong.
inline void exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
    sqlite3_free(err);
    std::exit(1);
  }
}

// Ours reads its tables and indexes through mappings of the files, so the
// peer may read through one as large (as far as its build allows);
// QEL_BENCH_PEER_MMAP=0 takes that away, to compare. Gives what it got, in MB.
inline long map_peer(sqlite3* db) {
  const char* off = std::getenv("QEL_BENCH_PEER_MMAP");
  const bool on = !(off && std::string(off) == "0");
  exec(db, std::string("PRAGMA mmap_size=") + (on ? "1099511627776" : "0"));
  sqlite3_stmt* st = nullptr;
  long long bytes = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA mmap_size", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    bytes = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return static_cast<long>(bytes >> 20);
}

// What map_peer gives, for the peer line printed before the peer is made.
inline long peer_map_mb() {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("qel-bench-peer-map-" + std::to_string(getpid()) + ".sqlite");
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const long mb = map_peer(db);
  sqlite3_close(db);
  std::filesystem::remove(file);
  return mb;
}

// The first line of every benchmark: the budget both engines get and what
// each reads through a mapping.
inline void print_peer_line(long cache_kib) {
  static bool printed = false;
  if (std::exchange(printed, true)) return;
  std::printf(
      "peer: sqlite cache=%ld MB mmap=%ld MB, ours cache=%ld MB and its tables and indexes"
      " mapped\n",
      cache_kib / 1024, peer_map_mb(), cache_kib / 1024);
}

// A new database in `file` (an old one removed) given our cache budget and
// a mapping as large as ours (map_peer), then `setup` run: its pragmas, and
// its tables where they are made at once. The first one says so in the
// peer line.
inline sqlite3* open_peer(const std::filesystem::path& file, const std::string& setup) {
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  exec(db, "PRAGMA cache_size=-" + std::to_string(cache_kib()));
  map_peer(db);
  exec(db, setup);
  print_peer_line(cache_kib());
  return db;
}

// The peer's database closed and opened again with `setup`, as ours opens
// its station's tables afresh after building them: both sides then start
// from files the system holds, with nothing yet in their own mappings.
inline sqlite3* reopen_peer(sqlite3* db, const std::filesystem::path& file,
                            const std::string& setup) {
  sqlite3_close(db);
  db = nullptr;
  sqlite3_open(file.c_str(), &db);
  exec(db, "PRAGMA cache_size=-" + std::to_string(cache_kib()));
  map_peer(db);
  exec(db, setup);
  return db;
}

struct Stmt {
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
  ~Stmt() { sqlite3_finalize(st); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& bind(int i, double v) {
    sqlite3_bind_double(st, i, v);
    return *this;
  }
  Stmt& bind(int i, const std::string& v) {
    sqlite3_bind_text(st, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // One step: true while it gives a row.
  bool row() { return sqlite3_step(st) == SQLITE_ROW; }
  // Every step, then ready for the next binds.
  void run() {
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_reset(st);
  }
  double col(int i) { return sqlite3_column_double(st, i); }
  void reset() { sqlite3_reset(st); }
  sqlite3_stmt* st = nullptr;
};

}  // namespace qel::bench
