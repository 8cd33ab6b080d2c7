// Pages as stored (512 bytes each), for nodes pushed out of the decoded-node
// cache. A decoded leaf takes two to four times the memory of its page, so
// keeping the colder part of a big index in this form holds far more of it
// in memory; bringing a page back costs a decode instead of a system call.
// A page is here or decoded, never both; changed pages stay here until written.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/store/cdx/cdx_node.h"

namespace qel::cdx {

struct RawPage {
  uint8_t bytes[kPageSize];
  bool dirty = false;
  // Bytes as encode_node() writes a node: encoded here, or a leaf changed
  // in place since (stored_leaf.h). Not so for a page read from the file.
  bool ours = false;
  uint64_t used = 0;
  // Changes whenever the bytes may have (read, encoded, changed in place):
  // what was learnt of a page holds while its version does.
  uint64_t version = 0;
  uint32_t offset = 0;
  uint32_t slot = 0;
};

class PageCache {
 public:
  RawPage* find(uint32_t offset) const {
    const size_t p = offset / kPageSize;
    return p < slots_.size() ? slots_[p].get() : nullptr;
  }
  // The page's slot, made (clean) if missing.
  RawPage& put(uint32_t offset);
  void drop(uint32_t offset);
  void changed(RawPage& p) { p.version = ++versions_; }
  void clear();
  size_t size() const { return dense_.size(); }
  // Calls f(page) for every page held; f may drop() the page it is given.
  template <class F>
  void each(F f) {
    for (size_t i = dense_.size(); i-- > 0;) f(*dense_[i]);
  }

 private:
  std::vector<std::unique_ptr<RawPage>> slots_;
  std::vector<RawPage*> dense_;
  std::vector<std::unique_ptr<RawPage>> spare_;
  uint64_t versions_ = 0;  // never reset: a version is never given twice
};

}  // namespace qel::cdx
