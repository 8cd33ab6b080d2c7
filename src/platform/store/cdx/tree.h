// One tag's tree of a compact index: searching, stepping along the leaves,
// inserting and removing entries with node splits and merges that keep the
// sibling links of every level right, and the key of each interior entry
// equal to the last entry below it.
//
// Entries are ordered by key bytes (memcmp), equal keys by record number;
// a descending tag keeps exactly the reverse order. All calls need an open
// session of the store; those that return bool return false only when they
// found damage (already reported), never for "not found".
//
// Damage checks that keep a bad file from hanging or crashing us: node
// offsets inside the file, nodes decoding within their page, depth bounded,
// a step to a sibling must come back by the sibling's back link and keep
// the key order, and no walk crosses more leaves than the file has pages.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/store/cdx/cdx_node.h"
#include "platform/store/cdx/node_store.h"

namespace qel::cdx {

class Tree {
 public:
  Tree(NodeStore& store, uint32_t header_offset, TreeShape shape)
      : st_(store), header_(header_offset), s_(shape) {}

  const TreeShape& shape() const { return s_; }
  uint32_t header_offset() const { return header_; }
  void rebind(uint32_t header_offset, TreeShape shape) {
    header_ = header_offset;
    s_ = shape;
    last_seek_.generation = 0;
    placed_.reset();
    placed_keys_.reset();
    last_placed_ = kNoPlace;
    way_ = Way{};
  }

  // A place on the leaf level; `leaf` null = past either end.
  struct Pos {
    Node* leaf = nullptr;
    uint32_t index = 0;
  };

  bool first(Pos& p);
  bool last(Pos& p);
  // First entry whose first `n` key bytes are >= `key` in tag order.
  bool seek_prefix(const uint8_t* key, size_t n, Pos& p);
  // First entry >= (key, rec) in tag order; `key` is key_len bytes.
  bool seek_entry(const uint8_t* key, uint32_t rec, Pos& p);
  // seek_prefix() without decoding nodes, for a hit inside a leaf: the
  // leaf's offset, the entry's index, record number and key (key_len bytes
  // into `key_out`). False when the decoded way must answer (no decision).
  // `pos` hears where the entry's key bytes lie in the stored page, or 0
  // when the leaf was held decoded.
  bool seek_in_place(const uint8_t* key, size_t n, uint32_t& leaf, uint32_t& index, uint32_t& rec,
                     uint8_t* key_out, uint32_t& pos);
  // `crossings` counts leaves crossed since the caller last positioned.
  bool next(Pos& p, uint64_t& crossings);
  bool prev(Pos& p, uint64_t& crossings);

  bool insert(const uint8_t* key, uint32_t rec);
  // `n` entries (keys of key_len bytes each) given in tag order, none there yet.
  bool insert_run(const uint8_t* keys, const uint32_t* recs, size_t n);
  bool remove(const uint8_t* key, uint32_t rec, bool& found);
  bool count(uint64_t& n);
  // Every page of the tree to the free list; false (nothing freed, nothing
  // reported) when the tree is damaged.
  bool free_all();

  // Full check: every level linked both ways in order, entries in strict
  // order, interior keys equal to their child's last entry, leaves that fit.
  bool check();

  // An empty root leaf; returns its offset.
  static uint32_t new_root(NodeStore& st, const TreeShape& s);

  // Tag order of two entries (negative: a first). Inline: every step of a
  // descent makes a few.
  int compare(const uint8_t* a, uint32_t ra, const uint8_t* b, uint32_t rb) const {
    int c = compare_bytes(a, b, static_cast<size_t>(s_.key_len));
    if (c == 0) c = ra < rb ? -1 : (ra > rb ? 1 : 0);
    return s_.descending ? -c : c;
  }
  // Tag order of key bytes only, over the first `n` bytes.
  int compare_keys(const uint8_t* a, const uint8_t* b, size_t n) const {
    const int c = compare_bytes(a, b, n);
    return s_.descending ? -c : c;
  }

 private:
  // Pages of a large index are seldom in the processor's cache: all the
  // lines of one are asked for at once, as soon as the page is found, rather
  // than one after another as a search and an insert reach them.
  static void prefetch(const RawPage& p) {
    for (uint32_t at = 0; at < kPageSize; at += 64) __builtin_prefetch(p.bytes + at);
    __builtin_prefetch(p.bytes + kPageSize - 1);
  }

  struct Step {
    Node* node;
    uint32_t index;
  };

  Node* root_node();
  // Down from the root to the leaf for (key, rec) or a key prefix, through
  // interior nodes as they are, held decoded or stored; the leaf comes back
  // as one or the other. False when the way needs the decoded path (a key
  // past an interior node's last entry, an unusual page, damage).
  bool reach_leaf(const uint8_t* key, uint32_t rec, size_t prefix_len, uint32_t& offset,
                  Node*& held, RawPage*& stored);
  bool descend(const uint8_t* key, uint32_t rec, size_t prefix_len);
  uint32_t lower_bound(const Node* n, const uint8_t* key, uint32_t rec, size_t prefix_len) const;
  // lower_bound() for an entry to insert: keys of new records mostly sort
  // past a node's last entry, so that one is tried before the search.
  uint32_t insert_place(const Node* n, const uint8_t* key, uint32_t rec) const {
    const uint32_t c = n->count;
    if (c && compare(n->key(c - 1, s_.key_len), n->recs[c - 1], key, rec) < 0) return c;
    return lower_bound(n, key, rec, 0);
  }
  bool edge(Pos& p, bool right_end);
  bool cross(Pos& p, bool to_right, uint64_t& crossings);
  bool settle_forward(Pos& p, uint64_t& crossings);

  // insert
  bool descend_or_place(const uint8_t* key, uint32_t rec, bool& placed);
  // Into stored leaf `p` (at `leaf`, its parent's entry `bound`) in place,
  // walking on from the last place held below the key while the page is
  // as this tag's last entry into it left it; false (page untouched) when
  // it cannot.
  bool place_in_page(RawPage& p, uint32_t leaf, const uint8_t* key, uint32_t rec,
                     const uint8_t* bound, uint32_t bound_rec);
  // place_in_page() into the leaf the tag's last entry went to in place,
  // without a descent, for a key past an entry of it held and before the
  // leaf's bound, or into its right neighbour for a key past that bound and
  // before the neighbour's: the leaf a descent would reach, whatever
  // changed elsewhere, while both pages are as entries last left them.
  bool place_after_last(const uint8_t* key, uint32_t rec);
  bool decode_way(const uint32_t* offs, const uint32_t* idxs, Node* const* held, size_t depth,
                  uint32_t leaf);
  // path_ for an entry into the held leaf the last insert went to, when the
  // entry sorts past that leaf's first entry and before its last (or past
  // it in the tree's last leaf), with every node of the way still held and
  // linked as it was: the leaf a descent would reach. False otherwise.
  bool resume_way(const uint8_t* key, uint32_t rec);
  void keep_way();
  // Into the leaf path_ ends at, at its index; `split` says the path is gone.
  bool insert_at_path(const uint8_t* key, uint32_t rec, bool& split);
  bool preload_right();
  void fix_up_keys(size_t level);
  bool split_up(size_t level, bool append);
  void partition(Node* n, bool append);
  void set_entry_from_last(Node* parent, uint32_t idx, const Node* child);
  void insert_entry(Node* n, uint32_t i, const uint8_t* key, uint32_t rec, uint32_t child);
  void erase_entry(Node* n, uint32_t i);

  // remove
  bool locate_by_scan(const uint8_t* key, uint32_t rec, bool& found);
  bool preload_neighbours();
  bool rebalance(size_t level, bool last_changed);
  bool try_merge(size_t level, bool& parent_last_changed);
  bool can_merge(const Node* a, const Node* b) const;
  int joined_dup(const Node* a, const Node* b) const;  // of b's first entry after a's last
  bool underflows(const Node* n) const;
  void unlink(Node* n);
  void collapse_root();
  void set_root(Node* n);

  // Where the last seek stopped in a stored leaf: seeks that come in key
  // order (a document's goods) walk on from there instead of from the leaf's
  // start. Only while the store's generation says nothing changed.
  struct LastSeek {
    uint64_t generation = 0;  // 0: none
    uint32_t leaf = 0;
    uint32_t index = 0;
    uint32_t pos = 0;
    uint8_t key[kMaxKeyLength];
  };

  // Where entries last went into stored leaves, a slot per leaf by its
  // page number: keys of new records mostly come after an earlier one in
  // their leaf (a goods' lines, a new day), and a leaf's entries are read
  // from its start to find a place. A slot keeps the last few places, one
  // per run of equal keys where it can, moved along as entries go in before
  // them, so that a pass over the goods again walks from the end of each
  // goods' run instead of across the runs before it. Each holds while the
  // page's version does; keys (the leaf's bound, then the places') are in
  // placed_keys_.
  static constexpr uint32_t kPoints = 8;
  struct Point {
    uint32_t index = 0, bottom = 0;
    int trail = 0;
    uint32_t rec = 0;
    uint64_t used = 0;
  };
  struct Placed {
    uint32_t leaf = 0;  // 0: none
    uint64_t version = 0;
    uint32_t bound_rec = 0;
    uint32_t points = 0;  // places held
    uint64_t tick = 0;
    Point at[kPoints];
  };
  // The way down of the last insert into a held leaf, by offsets (nodes
  // held may be dropped meanwhile), with the interior entries taken. Kept
  // once two inserts in a row went to one leaf: inserts in key order do,
  // scattered ones seldom, and those would pay for a way never taken.
  static constexpr size_t kWayDepth = 7;
  struct Way {
    bool kept = false;
    uint32_t leaf = 0;      // where the last insert went (0: none)
    uint32_t depth = 0;     // levels above the leaf
    uint64_t outside = 0;   // the store's count of outside changes then
    uint32_t offs[kWayDepth + 1];
    uint32_t idxs[kWayDepth];
  };
  static constexpr size_t kPlaced = 512;
  static constexpr size_t kNoPlace = ~size_t{0};
  uint8_t* placed_key(size_t slot) {
    return placed_keys_.get() + slot * (1 + kPoints) * static_cast<size_t>(s_.key_len);
  }

  NodeStore& st_;
  uint32_t header_;
  TreeShape s_;
  LastSeek last_seek_;
  // Taken zeroed from the allocator at the first insert into a stored leaf
  // and never cleared whole: only the slots of leaves entries go into are
  // touched (a tag's 512 slots and their keys are some 100 to 300 kB).
  struct FreeBytes {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<Placed[], FreeBytes> placed_;  // kPlaced of them, or none
  std::unique_ptr<uint8_t[], FreeBytes> placed_keys_;
  size_t last_placed_ = kNoPlace;
  Way way_;
  std::vector<Step> path_;
  std::vector<uint32_t> bounds_;  // partition of a node being split
  std::vector<int> cost_first_, cost_seq_;
};

}  // namespace qel::cdx
