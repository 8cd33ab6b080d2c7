// Insertion: find the leaf, add the entry, and split what overflows, up to a
// new root. A node that gets an entry at its end while it has no right
// sibling (appending in key order) keeps all it had, so that trees grown by
// appends come out full instead of half empty.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/node_codec.h"
#include "platform/store/cdx/stored_leaf.h"
#include "platform/store/cdx/tree.h"

namespace qel::cdx {

// A split changes only the back link of the right neighbour, so a
// neighbour not held decoded is only read, not decoded.
bool Tree::preload_right() {
  if (!st_.header(0)) return false;  // the free list
  for (const Step& st : path_) {
    const uint32_t r = st.node->right;
    if (r != kNone && !st_.held(r) && !st_.stored_page(r)) return st_.fail();
  }
  return true;
}

// The parents' entries take their child's new last entry, in their written
// pages too where those are kept.
void Tree::fix_up_keys(size_t level) {
  const size_t len = static_cast<size_t>(s_.key_len);
  for (size_t l = level; l > 0; --l) {
    Node* parent = path_[l - 1].node;
    const uint32_t idx = path_[l - 1].index;
    const Node* child = path_[l].node;
    uint8_t* page = st_.image(parent);
    const uint8_t* key = child->key(child->count - 1, s_.key_len);
    const uint32_t rec = child->recs[child->count - 1];
    std::memcpy(parent->key(idx, s_.key_len), key, len);
    parent->recs[idx] = rec;
    if (page && !parent->leaf() && idx < parent->count) {
      char* e = reinterpret_cast<char*>(page + 12 + idx * (len + 8));
      std::memcpy(e, key, len);
      store::put_be32(e + len, rec);
      st_.touch_patched(parent);
    } else {
      st_.touch(parent);
    }
    if (idx != parent->count - 1) break;
  }
}

// One descent: a stored leaf takes the entry in place when it can (the
// common case in a tree larger than the node cache); otherwise the way down
// is decoded for the decoded path, with nothing changed yet.
bool Tree::insert(const uint8_t* key, uint32_t rec) {
  if (place_after_last(key, rec)) return true;
  const bool resumed = resume_way(key, rec);
  if (!resumed) {
    bool placed = false;
    if (!descend_or_place(key, rec, placed)) return false;
    if (placed) return true;
  }
  bool split = false;
  const bool ok = insert_at_path(key, rec, split);
  way_.kept = false;
  if (ok && !split) {
    const uint32_t leaf = path_.back().node->offset;
    if (resumed || leaf == way_.leaf) keep_way();
    way_.leaf = leaf;
  } else {
    way_.leaf = 0;
  }
  return ok;
}

bool Tree::resume_way(const uint8_t* key, uint32_t rec) {
  if (!way_.kept || way_.outside != st_.outside_changes()) return false;
  const size_t depth = way_.depth;
  Node* nodes[kWayDepth + 1];
  for (size_t l = 0; l <= depth; ++l) {
    Node* n = st_.held(way_.offs[l]);
    if (!n || n->key_len != s_.key_len || n->fill != s_.fill) return false;
    if (l < depth ? n->leaf() || way_.idxs[l] >= n->count ||
                        n->childs[way_.idxs[l]] != way_.offs[l + 1]
                  : !n->leaf() || n->count == 0)
      return false;
    nodes[l] = n;
  }
  if (!nodes[0]->root()) return false;
  const Node* leaf = nodes[depth];
  const uint32_t last = leaf->count - 1;
  uint32_t at;
  if (compare(leaf->key(last, s_.key_len), leaf->recs[last], key, rec) < 0) {
    // Past the last entry: the tree's last leaf takes it wherever it goes.
    if (leaf->right != kNone) return false;
    at = leaf->count;
  } else {
    if (compare(key, rec, leaf->key(0, s_.key_len), leaf->recs[0]) <= 0) return false;
    at = lower_bound(leaf, key, rec, 0);
  }
  path_.clear();
  for (size_t l = 0; l < depth; ++l) path_.push_back({nodes[l], way_.idxs[l]});
  path_.push_back({nodes[depth], at});
  return true;
}

void Tree::keep_way() {
  way_.kept = false;
  if (path_.empty() || path_.size() > kWayDepth + 1) return;
  const size_t depth = path_.size() - 1;
  for (size_t l = 0; l <= depth; ++l) way_.offs[l] = path_[l].node->offset;
  for (size_t l = 0; l < depth; ++l) way_.idxs[l] = path_[l].index;
  way_.depth = static_cast<uint32_t>(depth);
  way_.outside = st_.outside_changes();
  way_.kept = true;
}

// Entries in tag order go one after another into the leaf the previous one
// went to while they belong there (before its last entry, or anywhere past
// it in the rightmost leaf), so a run pays one descent per leaf it reaches
// instead of one per entry. A leaf that is not held decoded takes its
// entries in place while they fit: in a tree larger than the node cache most
// leaves get one or two entries of a run, and decoding and encoding them
// again cost more than the insert. Its last entry is its parent's entry, so
// the next entries of the run stay in it while they sort before that.
bool Tree::insert_run(const uint8_t* keys, const uint32_t* recs, size_t n) {
  const size_t len = static_cast<size_t>(s_.key_len);
  way_.kept = false;
  Node* leaf = nullptr;  // the leaf path_ ends at while no split changed the path
  for (size_t j = 0; j < n; ++j) {
    const uint8_t* k = keys + j * len;
    const uint32_t r = recs[j];
    const bool same_leaf =
        leaf && (leaf->right == kNone ||
                 (leaf->count && compare(k, r, leaf->key(leaf->count - 1, s_.key_len),
                                         leaf->recs[leaf->count - 1]) < 0));
    if (same_leaf) {
      path_.back().index = insert_place(leaf, k, r);
    } else {
      leaf = nullptr;
      if (place_after_last(k, r)) continue;
      bool placed = false;
      if (!descend_or_place(k, r, placed)) return false;
      if (placed) continue;
    }
    bool split = false;
    if (!insert_at_path(k, r, split)) return false;
    leaf = split ? nullptr : path_.back().node;
  }
  return true;
}

bool Tree::place_in_page(RawPage& p, uint32_t leaf, const uint8_t* key, uint32_t rec,
                         const uint8_t* bound, uint32_t bound_rec) {
  const size_t len = static_cast<size_t>(s_.key_len);
  if (!placed_) {
    // All-zero slots hold no place (leaf 0). A key is read only where its
    // slot holds a place, so the keys are left as the allocator gives them.
    placed_.reset(static_cast<Placed*>(std::calloc(kPlaced, sizeof(Placed))));
    placed_keys_.reset(static_cast<uint8_t*>(std::malloc(kPlaced * (1 + kPoints) * len)));
    if (!placed_ || !placed_keys_) throw std::bad_alloc();
  }
  const size_t slot = (leaf / kPageSize) % kPlaced;
  Placed& m = placed_[slot];
  uint8_t* keys = placed_key(slot);
  if (m.leaf != leaf || m.version != p.version || !p.ours) m.points = 0;
  // The walk starts after the last place below the key.
  uint32_t best = kPoints;
  for (uint32_t k = 0; k < m.points; ++k)
    if ((best == kPoints || m.at[k].index > m.at[best].index) &&
        compare(keys + (1 + k) * len, m.at[k].rec, key, rec) < 0)
      best = k;
  PageEntry from, at;
  if (best != kPoints) {
    const Point& b = m.at[best];
    from = {b.index, b.bottom, b.trail, keys + (1 + best) * len, b.rec};
  }
  if (!insert_in_page(p.bytes, s_, key, rec, p.ours, best != kPoints ? &from : nullptr, &at))
    return false;
  p.ours = true;
  st_.touch_page(p);
  // The places from the new entry's index on are one further, their bytes lower.
  uint32_t put = kPoints, oldest = 0;
  for (uint32_t k = 0; k < m.points; ++k) {
    Point& q = m.at[k];
    if (q.index >= at.index) {
      ++q.index;
      q.bottom -= static_cast<uint32_t>(at.moved);
    } else if (q.index + 1 == at.index) {
      put = k;  // the entry just before: the run the new one ends now
    }
    if (q.used < m.at[oldest].used) oldest = k;
  }
  if (put == kPoints) put = m.points < kPoints ? m.points++ : oldest;
  if (bound != keys) std::memcpy(keys, bound, len);
  std::memcpy(keys + (1 + put) * len, key, len);
  m.at[put] = {at.index, at.bottom, at.trail, rec, ++m.tick};
  m.leaf = leaf;
  m.version = p.version;
  m.bound_rec = bound_rec;
  last_placed_ = slot;
  return true;
}

bool Tree::place_after_last(const uint8_t* key, uint32_t rec) {
  if (last_placed_ == kNoPlace) return false;
  const size_t len = static_cast<size_t>(s_.key_len);
  size_t slot = last_placed_;
  const Placed* m = &placed_[slot];
  if (m->points == 0) return false;
  const int to_bound = compare(key, rec, placed_key(slot), m->bound_rec);
  RawPage* p = nullptr;
  if (to_bound > 0) {
    // Past the leaf's last entry: the leaf right of it, as it was when an
    // entry last went into it, takes a key before its own last one (an
    // order's next goods, one leaf on).
    p = st_.cached_page(m->leaf);
    if (!p || p->version != m->version) return false;
    const uint32_t right = store::get_le32(reinterpret_cast<const char*>(p->bytes + 8));
    if (right == kNone || right % kPageSize != 0) return false;
    slot = (right / kPageSize) % kPlaced;
    m = &placed_[slot];
    if (m->leaf != right || m->points == 0 ||
        compare(key, rec, placed_key(slot), m->bound_rec) >= 0)
      return false;
  } else {
    // Any entry of the leaf below the key will do: the first place held.
    uint32_t low = 0;
    for (uint32_t k = 1; k < m->points; ++k)
      if (m->at[k].index < m->at[low].index) low = k;
    if (to_bound == 0 || compare(key, rec, placed_key(slot) + (1 + low) * len, m->at[low].rec) <= 0)
      return false;
  }
  p = st_.cached_page(m->leaf);
  if (!p || p->version != m->version) return false;
  return place_in_page(*p, m->leaf, key, rec, placed_key(slot), m->bound_rec);
}

// descend() for an entry to insert, except that nodes not held decoded are
// read as they are stored, and a stored leaf that takes the entry in place
// is not decoded at all (`placed`).
// Otherwise the nodes of the way down are decoded for the decoded path.
bool Tree::descend_or_place(const uint8_t* key, uint32_t rec, bool& placed) {
  placed = false;
  uint8_t chosen[kMaxKeyLength];  // a copy of the stored interior entry chosen last
  path_.clear();
  const size_t len = static_cast<size_t>(s_.key_len);
  const uint32_t cap = static_cast<uint32_t>(s_.interior_capacity());
  uint32_t offs[kMaxDepth + 1], idxs[kMaxDepth + 1];
  Node* nodes[kMaxDepth + 1];  // held decoded, or null when read as stored
  size_t depth = 0;
  const uint8_t* last = nullptr;  // the chosen entry of the level above
  uint32_t last_rec = 0;
  const TagHeader* h = st_.header_if_read(header_);
  uint32_t offset = h ? h->root : 0;
  for (; h && depth <= kMaxDepth; ++depth) {
    if (Node* n = st_.held(offset)) {
      if (n->key_len != s_.key_len || n->fill != s_.fill) break;
      if (n->leaf()) {
        nodes[depth] = n;
        if (!decode_way(offs, idxs, nodes, depth, offset)) break;
        path_.back().index = insert_place(n, key, rec);
        return true;
      }
      if (n->count == 0) break;
      // Past the last entry (a new last entry of the tree): down the last
      // child, as descend() goes; no leaf takes a new last entry in place.
      const uint32_t i = std::min(insert_place(n, key, rec), n->count - 1);
      offs[depth] = offset;
      idxs[depth] = i;
      nodes[depth] = n;
      last = n->key(i, s_.key_len);
      last_rec = n->recs[i];
      offset = n->childs[i];
      continue;
    }
    RawPage* p = st_.stored_page(offset);
    if (!p) break;
    prefetch(*p);
    const auto* b = reinterpret_cast<const char*>(p->bytes);
    const uint16_t attr = store::get_le16(b);
    if (attr & kAttrLeaf) {
      if (depth == 0) break;
      if (!place_in_page(*p, offset, key, rec, last, last_rec)) {
        nodes[depth] = nullptr;
        if (!decode_way(offs, idxs, nodes, depth, offset)) break;
        path_.back().index = insert_place(path_.back().node, key, rec);
        return true;
      }
      placed = true;
      return true;
    }
    const uint32_t count = store::get_le16(b + 2);
    if (attr > kAttrRoot || count > cap) break;
    if (count == 0) break;
    const char* end = b + 12 + (count - 1) * (len + 8);
    uint32_t lo = 0, hi = count;
    if (compare(reinterpret_cast<const uint8_t*>(end), store::get_be32(end + len), key, rec) < 0)
      lo = count;  // past the last entry, as new records' keys mostly are
    while (lo < hi) {
      const uint32_t mid = (lo + hi) / 2;
      const char* e = b + 12 + mid * (len + 8);
      if (compare(reinterpret_cast<const uint8_t*>(e), store::get_be32(e + len), key, rec) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo >= count) lo = count - 1;
    const char* e = b + 12 + lo * (len + 8);
    offs[depth] = offset;
    idxs[depth] = lo;
    nodes[depth] = nullptr;
    // The page stays in the cache until the session ends; a node() call may
    // move it into the decoded cache, so its entry is copied.
    std::memcpy(chosen, e, len);
    last = chosen;
    last_rec = store::get_be32(e + len);
    offset = store::get_be32(e + len + 4);
  }
  // A page the decoded way must judge (or report).
  return descend(key, rec, 0);
}

// path_ for the way descend_or_place() went: the interior nodes at `offs`
// (their entries `idxs`) decoded, down to the leaf at `leaf` (index 0).
// Those `held` are taken as they are; the others are decoded now.
bool Tree::decode_way(const uint32_t* offs, const uint32_t* idxs, Node* const* held, size_t depth,
                      uint32_t leaf) {
  path_.clear();
  for (size_t l = 0; l <= depth; ++l) {
    Node* n = held[l] ? held[l] : st_.node(l < depth ? offs[l] : leaf, s_);
    const uint32_t next = l + 1 < depth ? offs[l + 1] : leaf;
    if (!n || (l < depth && (n->leaf() || idxs[l] >= n->count || n->childs[idxs[l]] != next)) ||
        (l == depth && !n->leaf())) {
      path_.clear();
      return false;
    }
    path_.push_back({n, l < depth ? idxs[l] : 0});
  }
  return true;
}

bool Tree::insert_at_path(const uint8_t* key, uint32_t rec, bool& split) {
  Node* leaf = path_.back().node;
  const uint32_t i = path_.back().index;
  const int len = s_.key_len;
  const bool has_next = i < leaf->count;
  const int trail = trail_count(key, len, s_.fill);
  const int dup = i ? dup_for(leaf->key(i - 1, len), leaf->trails[i - 1], key, trail, len) : 0;
  const int next_dup = has_next ? dup_for(key, trail, leaf->key(i, len), leaf->trails[i], len) : 0;
  const int delta = stored_of(len, dup, trail) + (has_next ? leaf->dups[i] - next_dup : 0);
  const uint32_t payload = leaf->payload + static_cast<uint32_t>(delta);
  const uint32_t max_rec = std::max(leaf->max_rec, rec);
  const bool fits = leaf_fits(leaf->count + 1, payload, max_rec, len);
  // Everything a split may touch is loaded before the first change.
  if (!fits && !preload_right()) return false;
  // The page the leaf was written as takes the entry too, where it is kept
  // and this is the leaf's first change since: a leaf changed again and
  // again before it is written (under a hold of writes) is encoded once.
  uint8_t* page = fits && !leaf->dirty ? st_.image(leaf) : nullptr;
  const int next_was = has_next ? stored_of(len, i ? leaf->dups[i] : 0, leaf->trails[i]) : 0;
  insert_entry(leaf, i, key, rec, 0);
  leaf->dups[i] = static_cast<uint8_t>(dup);
  leaf->trails[i] = static_cast<uint8_t>(trail);
  if (has_next) leaf->dups[i + 1] = static_cast<uint8_t>(next_dup);
  leaf->payload = payload;
  leaf->max_rec = max_rec;
  if (page && insert_into_page(*leaf, i, next_was, page))
    st_.touch_patched(leaf);
  else
    st_.touch(leaf);
  const bool new_last = i == leaf->count - 1;
  split = !fits;
  if (!fits) return split_up(path_.size() - 1, new_last && leaf->right == kNone);
  if (new_last) fix_up_keys(path_.size() - 1);
  return true;
}

void Tree::partition(Node* n, bool append) {
  const uint32_t cnt = n->count;
  bounds_.assign(1, 0);
  cost_first_.resize(cnt);
  cost_seq_.resize(cnt);
  int cap;
  if (n->leaf()) {
    recount_leaf(*n);
    LeafWidths w;
    leaf_widths(s_.key_len, n->max_rec, w);
    for (uint32_t i = 0; i < cnt; ++i) {
      cost_first_[i] = w.bytes + stored_of(s_.key_len, 0, n->trails[i]);
      cost_seq_[i] = w.bytes + stored_of(s_.key_len, i ? n->dups[i] : 0, n->trails[i]);
    }
    cap = kLeafSpace;
  } else {
    std::fill(cost_first_.begin(), cost_first_.end(), 1);
    std::fill(cost_seq_.begin(), cost_seq_.end(), 1);
    cap = s_.interior_capacity();
  }
  // Cost of entries [a, b) as one node.
  auto cost = [&](uint32_t a, uint32_t b) {
    int c = cost_first_[a];
    for (uint32_t j = a + 1; j < b; ++j) c += cost_seq_[j];
    return c;
  };
  if (append && cnt >= 2 && cost(0, cnt - 1) <= cap) {
    bounds_.push_back(cnt - 1);
    bounds_.push_back(cnt);
    return;
  }
  int total = 0;
  for (uint32_t i = 0; i < cnt; ++i) total += cost_seq_[i];
  int left = 0, best = -1;
  uint32_t best_s = 0;
  for (uint32_t s = 1; s < cnt; ++s) {
    left += cost_seq_[s - 1];
    const int right = total - left - cost_seq_[s] + cost_first_[s];
    if (left > cap) break;
    if (right > cap) continue;
    const int worst = std::max(left, right);
    if (best < 0 || worst < best) {
      best = worst;
      best_s = s;
    }
  }
  if (best >= 0) {
    bounds_.push_back(best_s);
    bounds_.push_back(cnt);
    return;
  }
  // No two-way split fits (very long keys): fill nodes from the left.
  for (uint32_t a = 0; a < cnt;) {
    uint32_t b = a + 1;
    int c = cost_first_[a];
    while (b < cnt && c + cost_seq_[b] <= cap) c += cost_seq_[b++];
    bounds_.push_back(b);
    a = b;
  }
}

bool Tree::split_up(size_t level, bool append) {
  Node* n = path_[level].node;
  partition(n, append);
  const size_t len = static_cast<size_t>(s_.key_len);
  const size_t parts = bounds_.size() - 1;
  std::vector<Node*> made;
  made.reserve(parts);
  made.push_back(n);
  const uint32_t old_right = n->right;
  for (size_t p = 1; p < parts; ++p) {
    const uint32_t a = bounds_[p], b = bounds_[p + 1];
    Node* m = st_.new_node(s_, n->attr & ~kAttrRoot);
    // Room for as many entries as the split node had: an append split
    // leaves one entry on the right, and the entries that follow would
    // otherwise grow every list of it again and again.
    m->keys.reserve(n->keys.capacity());
    m->recs.reserve(n->recs.capacity());
    if (n->leaf()) {
      m->dups.reserve(n->dups.capacity());
      m->trails.reserve(n->trails.capacity());
    } else {
      m->childs.reserve(n->childs.capacity());
    }
    m->keys.assign(n->keys.begin() + a * len, n->keys.begin() + b * len);
    m->recs.assign(n->recs.begin() + a, n->recs.begin() + b);
    if (n->leaf()) {
      m->dups.assign(n->dups.begin() + a, n->dups.begin() + b);
      m->trails.assign(n->trails.begin() + a, n->trails.begin() + b);
    } else {
      m->childs.assign(n->childs.begin() + a, n->childs.begin() + b);
    }
    m->count = b - a;
    if (m->leaf()) recount_leaf(*m);
    made.push_back(m);
  }
  const uint32_t keep = bounds_[1];
  n->keys.resize(keep * len);
  n->recs.resize(keep);
  if (n->leaf()) {
    n->dups.resize(keep);
    n->trails.resize(keep);
  } else {
    n->childs.resize(keep);
  }
  n->count = keep;
  if (n->leaf()) recount_leaf(*n);
  for (size_t p = 0; p < parts; ++p) {
    made[p]->right = p + 1 < parts ? made[p + 1]->offset : old_right;
    if (p) made[p]->left = made[p - 1]->offset;
    st_.touch(made[p]);
  }
  if (old_right != kNone) {
    if (Node* r = st_.held(old_right)) {
      r->left = made.back()->offset;
      st_.touch(r);
    } else if (RawPage* p = st_.stored_page(old_right)) {
      store::put_le32(reinterpret_cast<char*>(p->bytes + 4), made.back()->offset);
      st_.touch_page(*p);
    }
  }
  if (level == 0) {
    Node* root = st_.new_node(s_, kAttrRoot);
    n->attr &= ~kAttrRoot;
    for (size_t p = 0; p < parts; ++p) {
      Node* m = made[p];
      insert_entry(root, root->count, m->key(m->count - 1, s_.key_len), m->recs[m->count - 1],
                   m->offset);
    }
    set_root(root);
    return true;
  }
  Node* parent = path_[level - 1].node;
  const uint32_t idx = path_[level - 1].index;
  set_entry_from_last(parent, idx, n);
  for (size_t p = 1; p < parts; ++p) {
    Node* m = made[p];
    insert_entry(parent, idx + static_cast<uint32_t>(p), m->key(m->count - 1, s_.key_len),
                 m->recs[m->count - 1], m->offset);
  }
  const bool last_in_parent = idx + parts - 1 == parent->count - 1;
  if (parent->count > static_cast<uint32_t>(s_.interior_capacity()))
    return split_up(level - 1, append && last_in_parent && parent->right == kNone);
  if (last_in_parent) fix_up_keys(level - 1);
  return true;
}

void Tree::set_root(Node* n) {
  n->attr |= kAttrRoot;
  st_.touch(n);
  if (TagHeader* h = st_.header(header_)) {
    h->root = n->offset;
    st_.touch_header(header_);
  }
}

}  // namespace qel::cdx
