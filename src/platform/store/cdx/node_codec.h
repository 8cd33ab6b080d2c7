// Pages to nodes and back, and the size arithmetic of leaves.
//
// Compression as written here: the trailing count is the number of fill
// bytes at the end of the key; the duplicate count is the number of leading
// bytes shared with the previous key, but never reaching into the trailing
// part of either key (readers that rebuild left-out fill bytes as zeros then
// still get the right key). Entry widths: bits(key length) for both counts,
// 3 bytes an entry at least, one byte more while the largest record number
// of the node does not fit.
#pragma once
#include <cstdint>

#include "platform/store/cdx/node.h"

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
// Stored bytes of `key` following `prev` in a leaf (`prev` null for the first entry).
int stored_for(const uint8_t* prev, const uint8_t* key, const TreeShape& s);
// Stored bytes of entry `i` of a leaf (key length minus duplicate and trailing counts).
int stored_bytes(const Node& n, uint32_t i, const TreeShape& s);
// Stored bytes of every entry: the leaf's payload.
uint32_t leaf_payload(const Node& n, const TreeShape& s);
// Whether a leaf of `count` entries with this payload fits in a page.
bool leaf_fits(uint32_t count, uint32_t payload, uint32_t max_rec, int key_len);
// Bytes a leaf uses (entries and keys); kLeafSpace + 1 when no width fits.
int leaf_used(uint32_t count, uint32_t payload, uint32_t max_rec, int key_len);

// Decodes the page at `offset`; false when its contents cannot be a node of this shape.
bool decode_node(const uint8_t* page, uint32_t offset, const TreeShape& s, Node& out);
// Encodes a node that fits; false otherwise.
bool encode_node(const Node& n, const TreeShape& s, uint8_t* page);

// Fixed up bookkeeping (payload, max_rec) after the keys were set wholesale.
void recount_leaf(Node& n, const TreeShape& s);

}  // namespace qel::cdx
