// Cached nodes by page number. The pages of an index file are numbered
// densely from its start, so a plain vector finds a node with one look-up;
// a hash table spent most of the time of a tree descent.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/store/cdx/node.h"

namespace qel::cdx {

class NodeTable {
 public:
  Node* find(uint32_t offset) const {
    const size_t p = offset / kPageSize;
    return p < slots_.size() ? slots_[p].get() : nullptr;
  }
  Node* put(std::unique_ptr<Node> n) {
    const size_t p = n->offset / kPageSize;
    if (p >= slots_.size()) slots_.resize(std::max(p + 1, slots_.size() * 3 / 2));
    if (!slots_[p]) ++count_;
    slots_[p] = std::move(n);
    return slots_[p].get();
  }
  std::unique_ptr<Node> take(uint32_t offset) {
    const size_t p = offset / kPageSize;
    if (p >= slots_.size() || !slots_[p]) return nullptr;
    --count_;
    return std::move(slots_[p]);
  }
  size_t size() const { return count_; }
  // Calls f(node) for every cached node; f may take() the node it is given.
  template <class F>
  void each(F f) {
    for (auto& s : slots_)
      if (s) f(*s);
  }

 private:
  std::vector<std::unique_ptr<Node>> slots_;
  size_t count_ = 0;
};

}  // namespace qel::cdx
