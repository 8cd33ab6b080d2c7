// One node (512-byte page) of a compact index tree, decoded, and the layout
// constants of the format. Numbers in pages are little-endian except the
// record number and child offset of interior entries, which are big-endian.
//
//   every node   0 attribute (1 root, 2 leaf; 3 root leaf), 2 key count,
//                4 left sibling, 8 right sibling (0xFFFFFFFF = none)
//   interior     12: entries of key (full length) + record BE + child offset BE;
//                the key and record are those of the child's last entry
//   leaf         12 free bytes, 14 record mask, 18 duplicate mask, 19 trailing mask,
//                20/21/22 bits of record/duplicate/trailing count, 23 bytes per entry,
//                24: packed entries forward, key bytes backward from the end
//
// A leaf entry read as a little-endian integer holds the record number in
// its low bits, then the count of leading bytes shared with the previous key,
// then the count of trailing fill bytes left out. Only the bytes between
// are stored. Each leaf carries its own widths, so readers use them.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qel::cdx {

inline constexpr uint32_t kPageSize = 512;
inline constexpr uint32_t kHeaderSize = 1024;  // a tag header takes two pages
inline constexpr uint32_t kNone = 0xFFFFFFFF;  // no sibling
inline constexpr uint16_t kAttrRoot = 1;
inline constexpr uint16_t kAttrLeaf = 2;
inline constexpr int kLeafSpace = 488;      // bytes for entries and keys in a leaf
inline constexpr int kInteriorSpace = 500;  // bytes for entries in an interior node
inline constexpr int kMaxKeyLength = 240;
// Record numbers of a table with a structural index stay below 2^27
// (the lock scheme); tag headers of the tag of tags are file offsets.
inline constexpr uint32_t kMaxRecno = 0x7FFFFFFF;
inline constexpr int kMaxDepth = 48;  // deeper is a cycle: 2 keys a node still give 2^48

// What a tree's keys look like: needed to decode and encode its nodes.
struct TreeShape {
  int key_len = 10;
  char fill = ' ';
  bool descending = false;
  int interior_capacity() const { return kInteriorSpace / (key_len + 8); }
};

// memcmp order of two byte strings, 8 bytes at a time: key comparison is
// the inner loop of every search.
inline int compare_bytes(const uint8_t* a, const uint8_t* b, size_t n) {
  while (n >= 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) {
        x = __builtin_bswap64(x);
        y = __builtin_bswap64(y);
      }
      return x < y ? -1 : 1;
    }
    a += 8;
    b += 8;
    n -= 8;
  }
  for (; n; --n, ++a, ++b)
    if (*a != *b) return *a < *b ? -1 : 1;
  return 0;
}

struct Node {
  uint32_t offset = 0;
  uint16_t attr = kAttrRoot | kAttrLeaf;
  uint32_t left = kNone;
  uint32_t right = kNone;
  uint32_t count = 0;
  int key_len = 0;  // shape the node was decoded with
  char fill = ' ';
  std::vector<uint8_t> keys;     // count * key_len, full keys
  std::vector<uint32_t> recs;    // record numbers (interior: of the child's last entry)
  std::vector<uint32_t> childs;  // interior only: child offsets
  // Leaf only, per entry: leading bytes shared with the previous key and
  // trailing fill bytes left out, as they will be written (node_codec.h).
  std::vector<uint8_t> dups;
  std::vector<uint8_t> trails;
  // Leaf bookkeeping kept up to date on change: bytes the stored key parts
  // need and the largest record number (which sets the entry width).
  uint32_t payload = 0;
  uint32_t max_rec = 0;
  bool dirty = false;
  // Its page as last written, kept by the store (NodeStore::image): 1 + the
  // place among the store's pages kept so; 0 for none.
  uint32_t image = 0;
  uint64_t used = 0;   // cache clock
  uint32_t slot = 0;   // place in the cache's list
  uint32_t bytes = 0;  // memory it takes, as last counted by the cache

  bool leaf() const { return attr & kAttrLeaf; }
  bool root() const { return attr & kAttrRoot; }
  const uint8_t* key(uint32_t i, int key_len) const { return keys.data() + size_t{i} * key_len; }
  uint8_t* key(uint32_t i, int key_len) { return keys.data() + size_t{i} * key_len; }
};

}  // namespace qel::cdx
