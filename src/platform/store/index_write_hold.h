// Index pages of file-locked tables written once, as the hold ends, instead
// of at every change: for each named table whose whole-table lock the
// session holds (a posting's MG, DSP, OBR ...), its structural index holds
// its page writes back meanwhile, every change listed in its change
// journal, so that a killed writer leaves every tag right. Only the writes
// are held, not the reads (unlike SliceHold): the work may still change
// tables outside the lock without waiting on another station's held reads.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/session.h"

namespace qel::store {

class IndexWriteHold {
 public:
  IndexWriteHold(Session& s, const std::vector<std::string>& aliases);
  ~IndexWriteHold();
  IndexWriteHold(const IndexWriteHold&) = delete;
  IndexWriteHold& operator=(const IndexWriteHold&) = delete;

 private:
  Session& s_;
  struct Held {
    int area;
    uint64_t opening;
  };
  std::vector<Held> held_;
};

// Starts what the tables of `aliases` hold unwritten (records, count, the
// file's size) on its way to the disk, and returns at once: the FLUSH at
// the end of a long piece of work (a posting) then finds it written. The
// same writes that FLUSH makes, only sooner; nothing is forced here, and a
// write that fails is reported as FLUSH reports it.
void write_behind(Session& s, const std::vector<std::string>& aliases);

// The record Session::append_with is about to write whole to `t`, while
// its on_append watcher is told of it (a posting names the record by its
// bytes); empty otherwise, and for an append of a blank then filled.
std::string_view record_being_appended(const Table& t);

}  // namespace qel::store
