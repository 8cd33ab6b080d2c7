// Removal: take the entry out of its leaf; a node left empty leaves the tree
// (and its siblings are linked past it), a node left under a quarter full is
// merged into a neighbour of the same parent when both fit in one page, and
// a root with a single child hands the root over to it.
#include <algorithm>
#include <cstring>

#include "platform/store/cdx/node_codec.h"
#include "platform/store/cdx/tree.h"

namespace qel::cdx {

// Takes one entry out of a leaf and repairs the tree upward from there. remove() descends to the
// entry, leaving the way in path_ (one node and child index per level), and falls back to
// locate_by_scan() when the descent does not land on it. If the leaf would end up empty or
// underfull, the neighbours are loaded before the first change. rebalance() then climbs path_ from
// the leaf, dropping empty nodes and letting try_merge() join small ones, until a level needs no
// more or collapse_root() finishes at the top.
bool Tree::underflows(const Node* n) const {
  if (n->leaf()) return leaf_used(n->count, n->payload, n->max_rec, s_.key_len) < kLeafSpace / 4;
  return n->count * static_cast<uint32_t>(s_.key_len + 8) < kInteriorSpace / 4;
}

// Counts the leading bytes b's first key can share with a's last key once both stand in one leaf.
// Neither node may be empty: a->count - 1 would wrap.
int Tree::joined_dup(const Node* a, const Node* b) const {
  const int len = s_.key_len;
  return dup_for(a->key(a->count - 1, len), a->trails[a->count - 1], b->key(0, len), b->trails[0],
                 len);
}

bool Tree::can_merge(const Node* a, const Node* b) const {
  if (!a->leaf()) return a->count + b->count <= static_cast<uint32_t>(s_.interior_capacity());
  // An empty side adds no entries, and joined_dup() below could not be asked about it.
  if (a->count == 0 || b->count == 0) return true;
  // The first key of b can drop the bytes it shares with a's last key: payloads of 100 and 80 with
  // 6 shared bytes make 174.
  const uint32_t payload = a->payload + b->payload - static_cast<uint32_t>(joined_dup(a, b));
  return leaf_fits(a->count + b->count, payload, std::max(a->max_rec, b->max_rec), s_.key_len);
}

// The return value tells of failure only; a key that is not there gives true with found left
// false.
bool Tree::locate_by_scan(const uint8_t* key, uint32_t rec, bool& found) {
  // Equal keys whose record numbers are not in order (another writer's file):
  // walk them all, then come back down to that leaf for the path.
  found = false;
  Pos p;
  if (!seek_prefix(key, static_cast<size_t>(s_.key_len), p)) return false;
  uint64_t crossings = 0;
  while (p.leaf && std::memcmp(p.leaf->key(p.index, s_.key_len), key, s_.key_len) == 0) {
    if (p.leaf->recs[p.index] == rec) {
      Node* leaf = p.leaf;
      const uint32_t index = p.index;
      const uint32_t last = leaf->count - 1;
      // The descent looks for the leaf's last entry, not the wanted one, whose record number may
      // lead elsewhere among equal keys. It must end in the same leaf; then only the index needs
      // setting.
      if (!descend(leaf->key(last, s_.key_len), leaf->recs[last], 0)) return false;
      if (path_.back().node != leaf) return st_.fail();
      path_.back().index = index;
      found = true;
      return true;
    }
    if (!next(p, crossings)) return false;
  }
  return true;
}

// Loads the header and, for each level below the root, the linked siblings and the parent's
// adjacent children, which may differ from each other. A load that fails here stops remove() while
// the leaf is still unchanged.
bool Tree::preload_neighbours() {
  if (!st_.header(0)) return false;
  for (size_t l = 1; l < path_.size(); ++l) {
    const Node* n = path_[l].node;
    const Node* parent = path_[l - 1].node;
    const uint32_t idx = path_[l - 1].index;
    for (uint32_t off : {n->left, n->right})
      if (off != kNone && !st_.node(off, s_)) return false;
    if (idx > 0 && !st_.node(parent->childs[idx - 1], s_)) return false;
    if (idx + 1 < parent->count && !st_.node(parent->childs[idx + 1], s_)) return false;
  }
  return true;
}

bool Tree::remove(const uint8_t* key, uint32_t rec, bool& found) {
  found = false;
  way_.kept = false;  // merges may free the nodes of the way
  if (!descend(key, rec, 0)) return false;
  {
    const Step& ls = path_.back();
    // The descent may stop past the last entry or at a different one, so index, record number and
    // key are all checked.
    const bool here = ls.index < ls.node->count && ls.node->recs[ls.index] == rec &&
                      std::memcmp(ls.node->key(ls.index, s_.key_len), key, s_.key_len) == 0;
    if (!here) {
      if (!locate_by_scan(key, rec, found)) return false;
      if (!found) return true;
    }
  }
  found = true;
  Node* leaf = path_.back().node;
  const uint32_t i = path_.back().index;
  const int len = s_.key_len;
  const bool has_next = i + 1 < leaf->count;
  // The follower is now compressed against the entry before the removed one. With i = 0 it becomes
  // the leaf's first key, which has no predecessor and shares nothing.
  const int next_dup = has_next && i ? dup_for(leaf->key(i - 1, len), leaf->trails[i - 1],
                                               leaf->key(i + 1, len), leaf->trails[i + 1], len)
                                     : 0;
  // The removed entry's stored bytes go, but the follower may have to store more: if its shared
  // count falls from 6 to 4, it takes 2 bytes back.
  const int delta = -stored_of(len, leaf->dups[i], leaf->trails[i]) +
                    (has_next ? leaf->dups[i + 1] - next_dup : 0);
  const uint32_t payload = leaf->payload + static_cast<uint32_t>(delta);
  Node after;
  after.attr = leaf->attr;
  after.count = leaf->count - 1;
  after.payload = payload;
  after.max_rec = leaf->max_rec;
  const bool structural = after.count == 0 || underflows(&after);
  if (structural && path_.size() > 1 && !preload_neighbours()) return false;
  erase_entry(leaf, i);
  if (has_next) leaf->dups[i] = static_cast<uint8_t>(next_dup);
  leaf->payload = payload;
  st_.touch(leaf);
  // The count has already dropped, so i equals it only when the last entry went: of 5 entries,
  // removing index 4 leaves a count of 4.
  return rebalance(path_.size() - 1, i == leaf->count && leaf->count > 0);
}

void Tree::unlink(Node* n) {
  if (n->left != kNone)
    if (Node* l = st_.node(n->left, s_)) {
      l->right = n->right;
      st_.touch(l);
    }
  if (n->right != kNone)
    if (Node* r = st_.node(n->right, s_)) {
      r->left = n->left;
      st_.touch(r);
    }
}

bool Tree::try_merge(size_t level, bool& parent_last_changed) {
  Node* n = path_[level].node;
  Node* parent = path_[level - 1].node;
  const uint32_t idx = path_[level - 1].index;
  const size_t len = static_cast<size_t>(s_.key_len);
  if (idx > 0) {
    Node* left = st_.node(parent->childs[idx - 1], s_);
    // The parent's order and the sibling links must agree before two nodes are joined, as unlink()
    // relies on those links.
    if (left && left->right == n->offset && left->leaf() == n->leaf() && can_merge(left, n)) {
      const uint32_t at = left->count;
      const int joined = left->leaf() && at ? joined_dup(left, n) : 0;
      left->keys.insert(left->keys.end(), n->keys.begin(), n->keys.begin() + n->count * len);
      left->recs.insert(left->recs.end(), n->recs.begin(), n->recs.begin() + n->count);
      if (n->leaf()) {
        left->dups.insert(left->dups.end(), n->dups.begin(), n->dups.end());
        left->trails.insert(left->trails.end(), n->trails.begin(), n->trails.end());
        left->dups[at] = static_cast<uint8_t>(joined);
      } else {
        left->childs.insert(left->childs.end(), n->childs.begin(), n->childs.begin() + n->count);
      }
      left->count += n->count;
      if (left->leaf()) recount_leaf(*left);
      unlink(n);
      st_.touch(left);
      // The left node now ends with n's last key, so its parent entry is renewed before n's own
      // entry is erased.
      set_entry_from_last(parent, idx - 1, left);
      erase_entry(parent, idx);
      st_.free_node(n);
      // True if n was the parent's last child; the parent then ends with the renewed entry, and
      // the levels above must hear of it.
      parent_last_changed = idx == parent->count;
      return true;
    }
  }
  if (idx + 1 < parent->count) {
    Node* right = st_.node(parent->childs[idx + 1], s_);
    if (right && right->left == n->offset && right->leaf() == n->leaf() && can_merge(n, right)) {
      const uint32_t at = n->count;
      // Worked out before the inserts below: afterwards right's first key would be n's own.
      const int joined = right->leaf() && right->count ? joined_dup(n, right) : 0;
      right->keys.insert(right->keys.begin(), n->keys.begin(), n->keys.begin() + n->count * len);
      right->recs.insert(right->recs.begin(), n->recs.begin(), n->recs.begin() + n->count);
      if (n->leaf()) {
        right->dups.insert(right->dups.begin(), n->dups.begin(), n->dups.end());
        right->trails.insert(right->trails.begin(), n->trails.begin(), n->trails.end());
        if (right->count) right->dups[at] = static_cast<uint8_t>(joined);
      } else {
        right->childs.insert(right->childs.begin(), n->childs.begin(),
                             n->childs.begin() + n->count);
      }
      right->count += n->count;
      if (right->leaf()) recount_leaf(*right);
      unlink(n);
      st_.touch(right);
      // Entries were put in front, so right's last key and its parent entry stay valid; only n's
      // entry goes.
      erase_entry(parent, idx);
      st_.touch(parent);
      st_.free_node(n);
      parent_last_changed = false;
      return true;
    }
  }
  return false;
}

// last_changed says that the last entry of the node at this level is new, so the keys above it are
// out of date. Each continue hands the parent on as the next node, since it has just lost an
// entry.
bool Tree::rebalance(size_t level, bool last_changed) {
  for (size_t l = level;; --l) {
    Node* n = path_[l].node;
    if (l == 0) {
      collapse_root();
      return true;
    }
    Node* parent = path_[l - 1].node;
    const uint32_t idx = path_[l - 1].index;
    if (n->count == 0) {
      if (parent->root() && parent->count == 1) {
        // The last entry of the tree went: the empty node becomes the root leaf.
        n->attr = kAttrRoot | kAttrLeaf;
        n->left = n->right = kNone;
        n->keys.clear();
        n->recs.clear();
        n->childs.clear();
        n->dups.clear();
        n->trails.clear();
        n->payload = n->max_rec = 0;
        set_root(n);
        st_.free_node(parent);
        return true;
      }
      unlink(n);
      erase_entry(parent, idx);
      st_.touch(parent);
      st_.free_node(n);
      last_changed = idx == parent->count;
      continue;
    }
    bool parent_last_changed = false;
    if (underflows(n) && try_merge(l, parent_last_changed)) {
      last_changed = parent_last_changed;
      continue;
    }
    // The climb ends here: this node keeps its place, and only the ancestors' copies of its last
    // key may need renewing.
    if (last_changed) fix_up_keys(l);
    return true;
  }
}

void Tree::collapse_root() {
  Node* root = path_[0].node;
  // Repeated because the child may itself be an interior node with one child. The child is made
  // root before the old root is freed.
  while (!root->leaf() && root->count == 1) {
    Node* child = st_.node(root->childs[0], s_);
    if (!child) return;
    set_root(child);
    st_.free_node(root);
    root = child;
  }
  // An interior root without entries has no child to descend to, so it turns into an empty leaf.
  if (!root->leaf() && root->count == 0) {
    root->attr = kAttrRoot | kAttrLeaf;
    st_.touch(root);
  }
}

}  // namespace qel::cdx
