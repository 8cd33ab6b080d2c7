// Pages to nodes and back, and the size arithmetic of leaves.
//
// Compression as written here: each leaf entry keeps its counts in the node
// (Node::dups, Node::trails). A key we add gets every trailing fill byte
// counted, and the leading bytes it shares with the previous key, but never
// reaching into the trailing part of either key (readers that rebuild
// left-out fill bytes as zeros then still get the right key). Counts read
// from a page are kept as they were, cut to that rule if needed, so a node
// is written back without scanning its keys. Entry widths: bits(key length)
// for both counts, 3 bytes an entry at least, one byte more while the
// largest record number of the node does not fit.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/store/cdx/cdx_node.h"

namespace qel::cdx {

struct LeafWidths {
  int bytes = 3;
  int rec_bits = 0;
  int dup_bits = 0;
  int trail_bits = 0;
};

// False when no width up to 8 bytes holds `max_rec` (cannot happen for record numbers).
bool leaf_widths(int key_len, uint32_t max_rec, LeafWidths& out);

int trail_count(const uint8_t* key, int key_len, char fill);
// Leading bytes of `a` and `b` that agree, up to n; 8 at a time, as this
// runs for every key of every leaf read or written.
[[gnu::always_inline]] inline size_t common_prefix(const uint8_t* a, const uint8_t* b, size_t n) {
  size_t d = 0;
  for (; n - d >= 8; d += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + d, 8);
    std::memcpy(&y, b + d, 8);
    if (x != y) {
      const uint64_t diff = x ^ y;
      if constexpr (std::endian::native == std::endian::little)
        return d + static_cast<size_t>(std::countr_zero(diff)) / 8;
      else
        return d + static_cast<size_t>(std::countl_zero(diff)) / 8;
    }
  }
  while (d < n && a[d] == b[d]) ++d;
  return d;
}
// The duplicate count of `key` after `prev`, given both trailing counts.
int dup_for(const uint8_t* prev, int prev_trail, const uint8_t* key, int trail, int key_len);
inline int stored_of(int key_len, int dup, int trail) {
  return key_len - dup - trail;
}

// Whether a leaf of `count` entries with this payload fits in a page.
bool leaf_fits(uint32_t count, uint32_t payload, uint32_t max_rec, int key_len);
// Bytes a leaf uses (entries and keys); kLeafSpace + 1 when no width fits.
int leaf_used(uint32_t count, uint32_t payload, uint32_t max_rec, int key_len);
// Payload and largest record number summed again from the entries.
void recount_leaf(Node& n);
// Counts of every entry worked out from the keys (all trailing fill counted).
void count_leaf(Node& n);

// Decodes the page at `offset`; false when its contents cannot be a node of this shape.
bool decode_node(const uint8_t* page, uint32_t offset, const TreeShape& s, Node& out);
// Encodes a node that fits; false otherwise.
bool encode_node(const Node& n, uint8_t* page);
// `page` holds leaf `n` as encode_node() wrote it before entry `i` was
// inserted (its counts and those of the entry after it set);
// `next_was`: the bytes the entry after it stored then. Puts the entry in,
// so that the page is what encode_node() writes now; false (the page left
// in an unknown state) when the entry widths would change or it does not fit.
bool insert_into_page(const Node& n, uint32_t i, int next_was, uint8_t* page);

}  // namespace qel::cdx
