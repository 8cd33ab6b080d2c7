// Bulk work over many records (an export, a list, a registration) in
// slices: for a slice of `steps` steps the session's reads are held (each
// index checked once, records read again served from the copies read, see
// ReadHold) and the named tables' file locks kept, so that a step pays no
// lock or check of its own. Between two slices all of it is let go: another
// station then sees every change made so far (each is in the files before
// its lock goes), and the next slice sees every change of theirs.
//
// A named table with tags writes its index pages once a slice, as the
// slice ends (see IndexSet::hold_writes); another station sees them, with
// the slice's records, once the lock goes.
//
// Keep a slice short (a few hundred records): writes of other stations
// wait for it. A step changes only the named tables and the session's own
// cursors: a change of another shared table is made after pause(), as two
// stations each holding their reads and changing one table would wait on
// each other for ever. A table whose file lock cannot be had within the engine's
// wait (108 reported once) is worked on without it, with its record locks
// as usual; held() tells.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/field_access.h"
#include "platform/store/session.h"

namespace qel::store {

class SliceHold {
 public:
  SliceHold(Session& s, uint32_t steps, std::vector<std::string> locked = {});
  ~SliceHold();
  SliceHold(const SliceHold&) = delete;
  SliceHold& operator=(const SliceHold&) = delete;

  // One step done; at the slice's end everything is let go and taken again.
  void step();
  // Lets go now, before work that must not run under it (a wait, a copy of
  // a file other stations lock); the next step() takes it again.
  void pause();
  // Every file lock asked for is held (or the slice is paused).
  bool held() const { return held_; }

 private:
  void take();
  void release();

  Session& s_;
  uint32_t steps_;
  std::vector<std::string> aliases_;
  std::vector<std::unique_ptr<FileLock>> locks_;
  uint32_t done_ = 0;
  bool taken_ = false;
  bool held_ = true;
};

}  // namespace qel::store
