// Cached nodes by page number. The pages of an index file are numbered
// densely from its start, so a plain vector finds a node with one look-up
// (a hash table spent most of the time of a tree descent); a second, dense
// list makes going over all cached nodes cost their number, not the file's size.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/store/cdx/cdx_node.h"

namespace qel::cdx {

class NodeTable {
 public:
  Node* find(uint32_t offset) const {
    const size_t p = offset / kPageSize;
    return p < slots_.size() ? slots_[p].get() : nullptr;
  }
  // `n` must be for a page not held yet.
  Node* put(std::unique_ptr<Node> n) {
    n->bytes = memory_of(*n);
    bytes_ += n->bytes;
    const size_t p = n->offset / kPageSize;
    if (p >= slots_.size()) slots_.resize(std::max(p + 1, slots_.size() * 3 / 2));
    n->slot = static_cast<uint32_t>(dense_.size());
    dense_.push_back(n.get());
    slots_[p] = std::move(n);
    return slots_[p].get();
  }
  std::unique_ptr<Node> take(uint32_t offset) {
    const size_t p = offset / kPageSize;
    if (p >= slots_.size() || !slots_[p]) return nullptr;
    Node* last = dense_.back();
    last->slot = slots_[p]->slot;
    dense_[last->slot] = last;
    dense_.pop_back();
    bytes_ -= slots_[p]->bytes;
    return std::move(slots_[p]);
  }
  size_t size() const { return dense_.size(); }
  // Memory the nodes held take (their vectors as allocated), kept up to
  // date by recount() after a node changed.
  size_t bytes() const { return bytes_; }
  void recount(Node& n) {
    const uint32_t b = memory_of(n);
    bytes_ = bytes_ - n.bytes + b;
    n.bytes = b;
  }
  // Calls f(node) for every cached node; f may take() the node it is given.
  template <class F>
  void each(F f) {
    for (size_t i = dense_.size(); i-- > 0;) f(*dense_[i]);
  }

 private:
  static uint32_t memory_of(const Node& n) {
    constexpr size_t kBlock = 16;  // the allocator's own share of each vector's block
    return static_cast<uint32_t>(sizeof(Node) + 5 * kBlock + n.keys.capacity() + n.dups.capacity() +
                                 n.trails.capacity() +
                                 (n.recs.capacity() + n.childs.capacity()) * sizeof(uint32_t));
  }

  std::vector<std::unique_ptr<Node>> slots_;
  std::vector<Node*> dense_;
  size_t bytes_ = 0;
};

}  // namespace qel::cdx
