// The index pages of the posting's tables written once, when the lines are
// posted, instead of at every line: for each table whose whole-table lock
// the session holds (the posting lock's MG, DSP, OBR ...), its structural
// index holds its page writes back meanwhile, every change listed in its
// change journal, so that a killed posting leaves every tag right. Only
// the writes are held, not the reads: the lines may still change tables
// outside the lock (a goods card, an order line) without waiting on
// another station's held reads.
#pragma once
#include <string>
#include <vector>

#include "platform/store/session.h"

namespace qel::stock {

class HeldIndexWrites {
 public:
  HeldIndexWrites(store::Session& s, const std::vector<std::string>& aliases);
  ~HeldIndexWrites();
  HeldIndexWrites(const HeldIndexWrites&) = delete;
  HeldIndexWrites& operator=(const HeldIndexWrites&) = delete;

 private:
  store::Session& s_;
  struct Held {
    int area;
    uint64_t opening;
  };
  std::vector<Held> held_;
};

}  // namespace qel::stock
