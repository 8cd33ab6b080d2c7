// Index pages of file-locked tables written once, as the hold ends, instead
// of at every change: for each named table whose whole-table lock the
// session holds (a posting's MG, DSP, OBR ...), its structural index holds
// its page writes back meanwhile, every change listed in its change
// journal, so that a killed writer leaves every tag right. Only the writes
// are held, not the reads (unlike SliceHold): the work may still change
// tables outside the lock without waiting on another station's held reads.
#pragma once
#include <string>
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

}  // namespace qel::store
