// Leaves as they are stored, searched and added to without decoding them.
// Random seeks and inserts into a big index touch leaves that have long left
// the decoded-node cache; unpacking a whole leaf (and packing it again) for
// one entry cost more than the rest of the work.
//
// Both work only on pages exactly as encode_node() writes a leaf (widths,
// masks and counts as it chooses them); for any other page they decline and
// the caller goes the decoded way, which also reports any damage.
//
// Contract: find_in_page() gives the first entry whose first `n` key bytes
// are >= `key` in tag order: its index, record number and full key (into
// `key_out`, key_len bytes); false when there is none in this leaf or the
// page is not one of ours.
//
// insert_in_page() inserts (key, rec) where it belongs in tag order
// and returns true only when the page is exactly as encode_node() writes a
// leaf (widths, masks and counts as it chooses them, free space zeroed), the
// entry fits without a change of widths and does not become the leaf's last
// (which would change the parent's key). The page is then byte for byte what
// decoding, inserting and encoding would give. On false the page is untouched.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/store/cdx/cdx_node.h"

namespace qel::cdx {

// `page` is kPageSize bytes.
bool find_in_page(const uint8_t* page, const TreeShape& s, const uint8_t* key, size_t n,
                  uint32_t& index, uint32_t& rec, uint8_t* key_out);
// An entry of a leaf known to be below a key: its index, where its stored
// bytes lie, and how many leading bytes its key shares with the key.
struct LeafResume {
  uint32_t index = 0;
  uint32_t pos = 0;
  size_t same = 0;
};
// find_in_page() walking on from `from` (the entries up to it not read
// again), the found entry's place into `found`: the same answer as the
// walk from the start when `from` is true of this page and key.
bool find_in_page(const uint8_t* page, const TreeShape& s, const uint8_t* key, size_t n,
                  const LeafResume* from, uint32_t& index, uint32_t& rec, uint8_t* key_out,
                  uint32_t& found);
// A walk along a leaf where it is stored. LeafWalk reads the page's counts
// and entry widths once (false: no sound leaf); key_place() gives where
// the stored bytes of entry `index` lie (the entries before it read);
// next_in_page() steps from entry `index`, whose key is `key` (key_len
// bytes) and whose bytes lie at `pos`, to the next one: its key over
// `key`, its record number, its bytes' place into `pos`, and the record
// number kAhead entries further on (0 past the leaf's end). Both are false
// on the leaf's last entry and where the counts cannot be a key's.
// first_in_page() is next_in_page() onto the leaf's first entry: `key`
// need hold nothing before. Inline: a walk's every step is one.
struct LeafWalk {
  static constexpr uint32_t kAhead = 4;
  uint32_t count = 0;
  int bytes = 0, rec_bits = 0, dup_bits = 0, floor = 0, key_len = 0;
  uint32_t rec_mask = 0, dup_mask = 0, trail_mask = 0;
  uint64_t v_mask = 0;
  char fill = ' ';

  bool read(const uint8_t* page, const TreeShape& s);
};
bool key_place(const uint8_t* page, const LeafWalk& w, uint32_t index, uint32_t& pos);

// Entry `i` of a leaf page as a little-endian integer (its low `bytes`
// bytes are the entry).
[[gnu::always_inline]] inline uint64_t stored_entry(const uint8_t* page, uint32_t i, int bytes) {
  const uint8_t* e = page + 24 + i * static_cast<uint32_t>(bytes);
  if (e + 8 <= page + kPageSize && std::endian::native == std::endian::little) {
    uint64_t v;
    std::memcpy(&v, e, 8);
    return v;
  }
  uint64_t v = 0;
  for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | e[b];
  return v;
}

// Entry `i`, whose stored bytes end at `pos`, over `key` (holding entry
// i - 1's key; nothing for entry 0, which shares no bytes).
[[gnu::always_inline]] inline bool entry_in_page(const uint8_t* page, const LeafWalk& w,
                                                 uint32_t i, uint32_t& pos, uint8_t* key,
                                                 uint32_t& rec, uint32_t& ahead_rec) {
  if (i >= w.count || pos > kPageSize) return false;
  const uint64_t v = stored_entry(page, i, w.bytes) & w.v_mask;
  const int dup = i ? static_cast<int>((v >> w.rec_bits) & w.dup_mask) : 0;
  const int trail = static_cast<int>((v >> (w.rec_bits + w.dup_bits)) & w.trail_mask);
  if (dup + trail > w.key_len) return false;
  const int stored = w.key_len - dup - trail;
  const int at = static_cast<int>(pos) - stored;
  if (at < w.floor) return false;
  // The bytes it shares with the key before it are in `key` already; the
  // rest are a few, copied as bytes.
  for (int b = 0; b < stored; ++b) key[dup + b] = page[at + b];
  for (int b = dup + stored; b < w.key_len; ++b) key[b] = static_cast<uint8_t>(w.fill);
  rec = static_cast<uint32_t>(v) & w.rec_mask;
  const uint32_t further = i + LeafWalk::kAhead;
  ahead_rec = further < w.count
                  ? static_cast<uint32_t>(stored_entry(page, further, w.bytes) & w.v_mask) &
                        w.rec_mask
                  : 0;
  pos = static_cast<uint32_t>(at);
  return true;
}

inline bool next_in_page(const uint8_t* page, const LeafWalk& w, uint32_t index, uint32_t& pos,
                         uint8_t* key, uint32_t& rec, uint32_t& ahead_rec) {
  return entry_in_page(page, w, index + 1, pos, key, rec, ahead_rec);
}
inline bool first_in_page(const uint8_t* page, const LeafWalk& w, uint32_t& pos, uint8_t* key,
                          uint32_t& rec, uint32_t& ahead_rec) {
  pos = kPageSize;
  return entry_in_page(page, w, 0, pos, key, rec, ahead_rec);
}
// An entry of a leaf where it is stored: its index, where its stored key
// bytes begin, its trailing count, and (for `after`) its key and record.
struct PageEntry {
  uint32_t index = 0;
  uint32_t bottom = 0;
  int trail = 0;
  const uint8_t* key = nullptr;  // key_len bytes
  uint32_t rec = 0;
  // Heard back with `placed`: how far the stored bytes of the entries that
  // were at its index and after it moved down (each of them is one index on).
  int moved = 0;
};
// `key` is s.key_len bytes. `ours`: the page is known to be as encode_node()
// writes a leaf (RawPage::ours), so the entries after the new one's place
// are not read; the result is the same. `from` (with `ours` only): an
// entry of this page as it is, which the entries up to need not be read
// again for a key past it; a key not past it is looked for from the start.
// `placed` hears where the new entry went, and how the entries after it moved.
bool insert_in_page(uint8_t* page, const TreeShape& s, const uint8_t* key, uint32_t rec,
                    bool ours = false, const PageEntry* from = nullptr,
                    PageEntry* placed = nullptr);

}  // namespace qel::cdx
