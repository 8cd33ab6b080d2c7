// Searching and stepping; insertion is in tree_insert.cc, removal in tree_remove.cc.
#include "platform/store/cdx/tree.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/node_codec.h"
#include "platform/store/cdx/stored_leaf.h"

namespace qel::cdx {

uint32_t Tree::new_root(NodeStore& st, const TreeShape& s) {
  return st.new_node(s, kAttrRoot | kAttrLeaf)->offset;
}

Node* Tree::root_node() {
  TagHeader* h = st_.header(header_);
  return h ? st_.node(h->root, s_) : nullptr;
}

uint32_t Tree::lower_bound(const Node* n, const uint8_t* key, uint32_t rec,
                           size_t prefix_len) const {
  uint32_t lo = 0, hi = n->count;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    const uint8_t* k = n->key(mid, s_.key_len);
    const int c =
        prefix_len ? compare_keys(k, key, prefix_len) : compare(k, n->recs[mid], key, rec);
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool Tree::descend(const uint8_t* key, uint32_t rec, size_t prefix_len) {
  path_.clear();
  Node* n = root_node();
  for (size_t depth = 0; n; ++depth) {
    if (depth > kMaxDepth) return st_.fail();
    uint32_t i = lower_bound(n, key, rec, prefix_len);
    if (n->leaf()) {
      path_.push_back({n, i});
      return true;
    }
    if (n->count == 0) return st_.fail();
    if (i == n->count) i = n->count - 1;
    path_.push_back({n, i});
    n = st_.node(n->childs[i], s_);
  }
  return false;
}

bool Tree::reach_leaf(const uint8_t* key, uint32_t rec, size_t prefix_len, uint32_t& offset,
                      Node*& held, RawPage*& stored) {
  held = nullptr;
  stored = nullptr;
  // Only a header already read: reading it is the decoded way's to report.
  const TagHeader* h = st_.header_if_read(header_);
  if (!h) return false;
  const size_t len = static_cast<size_t>(s_.key_len);
  const uint32_t cap = static_cast<uint32_t>(s_.interior_capacity());
  offset = h->root;
  for (int depth = 0; depth <= kMaxDepth; ++depth) {
    if (Node* n = st_.held(offset)) {
      if (n->key_len != s_.key_len || n->fill != s_.fill) return false;
      if (n->leaf()) return held = n, true;
      const uint32_t i = lower_bound(n, key, rec, prefix_len);
      if (i >= n->count) return false;
      offset = n->childs[i];
      continue;
    }
    RawPage* p = st_.stored_page(offset);
    if (!p) return false;
    prefetch(*p);
    const auto* b = reinterpret_cast<const char*>(p->bytes);
    const uint16_t attr = store::get_le16(b);
    if (attr & kAttrLeaf) return stored = p, true;
    const uint32_t count = store::get_le16(b + 2);
    if (attr > kAttrRoot || count > cap) return false;
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
      const uint32_t mid = (lo + hi) / 2;
      const char* e = b + 12 + mid * (len + 8);
      const auto* k = reinterpret_cast<const uint8_t*>(e);
      const int c = prefix_len ? compare_keys(k, key, prefix_len)
                               : compare(k, store::get_be32(e + len), key, rec);
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo >= count) return false;
    offset = store::get_be32(b + 12 + lo * (len + 8) + len + 4);
  }
  return false;
}

bool Tree::seek_in_place(const uint8_t* key, size_t n, uint32_t& leaf, uint32_t& index,
                         uint32_t& rec, uint8_t* key_out, uint32_t& found_pos) {
  found_pos = 0;
  if (n == 0 || n > static_cast<size_t>(s_.key_len)) return false;
  Node* held = nullptr;
  RawPage* stored = nullptr;
  if (!reach_leaf(key, 0, n, leaf, held, stored)) return false;
  if (stored) {
    LastSeek& m = last_seek_;
    LeafResume r;
    const LeafResume* from = nullptr;
    if (m.generation == st_.generation() && m.leaf == leaf) {
      // The last found key below this one: the entries up to it are too.
      const size_t j = common_prefix(m.key, key, n);
      if (j < n && (m.key[j] > key[j]) == s_.descending) {
        r = {m.index, m.pos, j};
        from = &r;
      }
    }
    uint32_t pos = 0;
    bool found = find_in_page(stored->bytes, s_, key, n, from, index, rec, key_out, pos);
    if (!found && from)
      found = find_in_page(stored->bytes, s_, key, n, nullptr, index, rec, key_out, pos);
    m.generation = found ? st_.generation() : 0;
    if (found) {
      m.leaf = leaf;
      m.index = index;
      m.pos = pos;
      std::memcpy(m.key, key_out, static_cast<size_t>(s_.key_len));
      found_pos = pos;
    }
    return found;
  }
  index = lower_bound(held, key, 0, n);
  if (index >= held->count) return false;
  rec = held->recs[index];
  std::memcpy(key_out, held->key(index, s_.key_len), static_cast<size_t>(s_.key_len));
  return true;
}

bool Tree::edge(Pos& p, bool right_end) {
  Node* n = root_node();
  for (size_t depth = 0; n && !n->leaf(); ++depth) {
    if (depth > kMaxDepth || n->count == 0) return st_.fail();
    n = st_.node(n->childs[right_end ? n->count - 1 : 0], s_);
  }
  if (!n) return false;
  uint64_t crossings = 0;
  p = {n, right_end && n->count ? n->count - 1 : 0};
  if (n->count) return true;
  // An empty leaf other than an empty root: step on to a neighbour that has entries.
  while (p.leaf && p.leaf->count == 0)
    if (!cross(p, !right_end, crossings)) return false;
  if (p.leaf && right_end) p.index = p.leaf->count - 1;
  return true;
}

bool Tree::first(Pos& p) {
  return edge(p, false);
}
bool Tree::last(Pos& p) {
  return edge(p, true);
}

bool Tree::cross(Pos& p, bool to_right, uint64_t& crossings) {
  Node* from = p.leaf;
  const uint32_t to = to_right ? from->right : from->left;
  if (to == kNone) {
    p.leaf = nullptr;
    return true;
  }
  if (++crossings > st_.end_of_file() / kPageSize) return st_.fail();
  Node* n = st_.node(to, s_);
  if (!n) return false;
  if (!n->leaf() || (to_right ? n->left : n->right) != from->offset) return st_.fail();
  if (from->count && n->count) {
    const uint8_t* a =
        to_right ? from->key(from->count - 1, s_.key_len) : n->key(n->count - 1, s_.key_len);
    const uint8_t* b = to_right ? n->key(0, s_.key_len) : from->key(0, s_.key_len);
    if (compare_keys(a, b, static_cast<size_t>(s_.key_len)) > 0) return st_.fail();
  }
  p = {n, to_right ? 0 : (n->count ? n->count - 1 : 0)};
  return true;
}

bool Tree::settle_forward(Pos& p, uint64_t& crossings) {
  while (p.leaf && p.index >= p.leaf->count)
    if (!cross(p, true, crossings)) return false;
  return true;
}

bool Tree::seek_prefix(const uint8_t* key, size_t n, Pos& p) {
  if (n == 0) return first(p);
  n = std::min(n, static_cast<size_t>(s_.key_len));
  if (!descend(key, 0, n)) return false;
  p = {path_.back().node, path_.back().index};
  uint64_t crossings = 0;
  return settle_forward(p, crossings);
}

bool Tree::seek_entry(const uint8_t* key, uint32_t rec, Pos& p) {
  if (!descend(key, rec, 0)) return false;
  p = {path_.back().node, path_.back().index};
  uint64_t crossings = 0;
  return settle_forward(p, crossings);
}

bool Tree::next(Pos& p, uint64_t& crossings) {
  if (!p.leaf) return true;
  ++p.index;
  return settle_forward(p, crossings);
}

bool Tree::prev(Pos& p, uint64_t& crossings) {
  if (!p.leaf) return true;
  if (p.index > 0 && p.index <= p.leaf->count) {
    --p.index;
    return true;
  }
  do {
    if (!cross(p, false, crossings)) return false;
  } while (p.leaf && p.leaf->count == 0);
  return true;
}

bool Tree::count(uint64_t& n) {
  n = 0;
  Pos p;
  if (!first(p)) return false;
  uint64_t crossings = 0;
  while (p.leaf) {
    n += p.leaf->count;
    if (!cross(p, true, crossings)) return false;
  }
  return true;
}

bool Tree::free_all() {
  way_.kept = false;
  st_.set_quiet(true);
  std::vector<std::pair<uint32_t, size_t>> todo;
  std::unordered_set<uint32_t> seen;
  bool ok = false;
  if (TagHeader* h = st_.header(header_)) {
    todo.push_back({h->root, 0});
    ok = true;
  }
  while (ok && !todo.empty()) {
    auto [off, depth] = todo.back();
    todo.pop_back();
    Node* n = depth <= kMaxDepth && seen.insert(off).second ? st_.node(off, s_) : nullptr;
    if (!n) {
      ok = false;
      break;
    }
    if (!n->leaf())
      for (uint32_t i = 0; i < n->count; ++i) todo.push_back({n->childs[i], depth + 1});
  }
  st_.set_quiet(false);
  if (!ok) return false;
  for (uint32_t off : seen) st_.free_pages(off, 1);
  return true;
}

void Tree::insert_entry(Node* n, uint32_t i, const uint8_t* key, uint32_t rec, uint32_t child) {
  const size_t len = static_cast<size_t>(s_.key_len);
  n->keys.insert(n->keys.begin() + i * len, key, key + len);
  n->recs.insert(n->recs.begin() + i, rec);
  if (n->leaf()) {
    n->dups.insert(n->dups.begin() + i, 0);
    n->trails.insert(n->trails.begin() + i, 0);
  } else {
    n->childs.insert(n->childs.begin() + i, child);
  }
  ++n->count;
}

void Tree::erase_entry(Node* n, uint32_t i) {
  const size_t len = static_cast<size_t>(s_.key_len);
  n->keys.erase(n->keys.begin() + i * len, n->keys.begin() + (i + 1) * len);
  n->recs.erase(n->recs.begin() + i);
  if (n->leaf()) {
    n->dups.erase(n->dups.begin() + i);
    n->trails.erase(n->trails.begin() + i);
  } else {
    n->childs.erase(n->childs.begin() + i);
  }
  --n->count;
}

void Tree::set_entry_from_last(Node* parent, uint32_t idx, const Node* child) {
  const size_t len = static_cast<size_t>(s_.key_len);
  std::memcpy(parent->key(idx, s_.key_len), child->key(child->count - 1, s_.key_len), len);
  parent->recs[idx] = child->recs[child->count - 1];
  st_.touch(parent);
}

}  // namespace qel::cdx
