#include "platform/store/cdx/stored_leaf.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/node_codec.h"

namespace qel::cdx {

namespace {

// The most entries a leaf page can hold (3 bytes each at least).
constexpr uint32_t kMaxEntries = kLeafSpace / 3;

const char* cp(const uint8_t* p) {
  return reinterpret_cast<const char*>(p);
}

void put_entry(uint8_t* e, int bytes, int rec_bits, int dup_bits, uint32_t rec, int dup,
               int trail) {
  const uint64_t v =
      uint64_t{rec} | (uint64_t(dup) << rec_bits) | (uint64_t(trail) << (rec_bits + dup_bits));
  for (int b = 0; b < bytes; ++b) e[b] = static_cast<uint8_t>(v >> (8 * b));
}

uint32_t mask_of(int bits) {
  return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// The helpers below run for every entry of every leaf an append touches.
[[gnu::always_inline]] inline uint64_t entry_at(const uint8_t* page, uint32_t i, int bytes) {
  return stored_entry(page, i, bytes);
}

// An entry read byte by byte (little-endian), where a word would reach past
// the page; kept out of the loops that read words.
[[gnu::noinline]] uint64_t entry_bytes(const uint8_t* e, int bytes) {
  uint64_t v = 0;
  for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | e[b];
  return v;
}

// How far the key of an entry agrees with the first `n` bytes of `key`,
// when the entry's first `dup` bytes (those of the previous key) are known
// to agree: its `stored` bytes at `part`, then fill. Keys are never rebuilt,
// only compared where they are stored. `differs` is the entry's byte where
// they part, if they do.
[[gnu::always_inline]] inline size_t agree(const uint8_t* part, int dup, int stored,
                                           const uint8_t* key, size_t n, char fill,
                                           uint8_t& differs) {
  const auto d = static_cast<size_t>(dup);
  const size_t m = std::min(static_cast<size_t>(stored), n - d);
  size_t j = d + common_prefix(part, key + d, m);
  if (j < d + m) {
    differs = part[j - d];
    return j;
  }
  const auto f = static_cast<uint8_t>(fill);
  while (j < n && key[j] == f) ++j;
  differs = f;
  return j;
}

}  // namespace

// Reads entries as decode_node does, each only as far as the search needs:
// a seek stops at the first key not below its own, so the rest of the leaf
// is never looked at. A key sharing more with the previous one than that
// one shared with `key` parts from `key` where the previous one did, and
// the same way, so it is passed over without a look at its bytes.
bool find_in_page(const uint8_t* page, const TreeShape& s, const uint8_t* key, size_t n,
                  uint32_t& index, uint32_t& rec, uint8_t* key_out) {
  uint32_t found = 0;
  return find_in_page(page, s, key, n, nullptr, index, rec, key_out, found);
}

bool find_in_page(const uint8_t* page, const TreeShape& s, const uint8_t* key, size_t n,
                  const LeafResume* from, uint32_t& index, uint32_t& rec, uint8_t* key_out,
                  uint32_t& found) {
  const int len = s.key_len;
  if (len < 1 || len > kMaxKeyLength || n > static_cast<size_t>(len)) return false;
  const uint16_t attr = store::get_le16(cp(page));
  if (attr > (kAttrRoot | kAttrLeaf) || !(attr & kAttrLeaf)) return false;
  const uint32_t count = store::get_le16(cp(page + 2));
  const int bytes = page[23];
  const int rec_bits = page[20], dup_bits = page[21], trail_bits = page[22];
  if (bytes < 1 || bytes > 8 || rec_bits > 32 || dup_bits > 8 || trail_bits > 8 ||
      rec_bits + dup_bits + trail_bits > bytes * 8 ||
      count * static_cast<uint32_t>(bytes) > kLeafSpace)
    return false;
  const uint32_t rec_mask = store::get_le32(cp(page + 14));
  const uint32_t dup_mask = page[18], trail_mask = page[19];
  const int floor = 24 + static_cast<int>(count) * bytes;
  const uint64_t v_mask = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (bytes * 8)) - 1;
  int pos = kPageSize;
  size_t same = 0;  // leading bytes the previous key shares with `key`
  uint32_t i = 0;
  if (from) {
    if (from->index >= count || from->pos > kPageSize || static_cast<int>(from->pos) < floor ||
        from->same >= n)
      return false;
    i = from->index + 1;
    pos = static_cast<int>(from->pos);
    same = from->same;
  }
  // Per entry passed over only its counts are checked: that they fit the
  // key keeps the keys' place going down, so a place below the entries is
  // still so at the next key read, where it is checked. The first entry
  // shares nothing, whatever its count says.
  const int trail_shift = rec_bits + dup_bits;
  uint32_t dups = i ? dup_mask : 0;
  const uint8_t* e = page + 24 + i * static_cast<uint32_t>(bytes);
  const uint8_t* const words_end = page + kPageSize - 8;  // entries up to here read as a word
  for (; i < count; ++i, e += bytes, dups = dup_mask) {
    uint64_t v;
    if (std::endian::native == std::endian::little && e <= words_end)
      std::memcpy(&v, e, 8);
    else
      v = entry_bytes(e, bytes);
    v &= v_mask;
    const int dup = static_cast<int>((v >> rec_bits) & dups);
    const int trail = static_cast<int>((v >> trail_shift) & trail_mask);
    if (dup + trail > len) return false;
    const int stored = len - dup - trail;
    pos -= stored;
    if (same < static_cast<size_t>(dup)) continue;
    if (pos < floor) return false;
    uint8_t differs = 0;
    const size_t j = agree(page + pos, dup, stored, key, n, s.fill, differs);
    same = j;
    if (j == n || (differs > key[j]) != s.descending) {
      index = i;
      rec = static_cast<uint32_t>(v) & rec_mask;
      // Its shared head is the one `key` has, as far as the previous key agreed.
      std::memcpy(key_out, key, static_cast<size_t>(dup));
      std::memcpy(key_out + dup, page + pos, static_cast<size_t>(stored));
      std::memset(key_out + dup + stored, static_cast<unsigned char>(s.fill),
                  static_cast<size_t>(trail));
      found = static_cast<uint32_t>(pos);
      return true;
    }
  }
  return false;
}

bool LeafWalk::read(const uint8_t* page, const TreeShape& s) {
  key_len = s.key_len;
  fill = s.fill;
  if (key_len < 1 || key_len > kMaxKeyLength) return false;
  const uint16_t attr = store::get_le16(cp(page));
  if (attr > (kAttrRoot | kAttrLeaf) || !(attr & kAttrLeaf)) return false;
  count = store::get_le16(cp(page + 2));
  bytes = page[23];
  rec_bits = page[20];
  dup_bits = page[21];
  const int trail_bits = page[22];
  if (bytes < 1 || bytes > 8 || rec_bits > 32 || dup_bits > 8 || trail_bits > 8 ||
      rec_bits + dup_bits + trail_bits > bytes * 8 ||
      count * static_cast<uint32_t>(bytes) > kLeafSpace)
    return false;
  rec_mask = store::get_le32(cp(page + 14));
  dup_mask = page[18];
  trail_mask = page[19];
  floor = 24 + static_cast<int>(count) * bytes;
  v_mask = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (bytes * 8)) - 1;
  return true;
}

bool key_place(const uint8_t* page, const LeafWalk& w, uint32_t index, uint32_t& pos) {
  if (index >= w.count) return false;
  int at = kPageSize;
  for (uint32_t i = 0; i <= index; ++i) {
    const uint64_t v = entry_at(page, i, w.bytes) & w.v_mask;
    const int dup = i ? static_cast<int>((v >> w.rec_bits) & w.dup_mask) : 0;
    const int trail = static_cast<int>((v >> (w.rec_bits + w.dup_bits)) & w.trail_mask);
    if (dup + trail > w.key_len) return false;
    at -= w.key_len - dup - trail;
    if (at < w.floor) return false;
  }
  pos = static_cast<uint32_t>(at);
  return true;
}

// One pass over the entries both checks the page as read_entries would
// refuse it and finds where the key goes; only the entry found there has
// its key put together, as its stored part changes.
bool insert_in_page(uint8_t* page, const TreeShape& s, const uint8_t* key, uint32_t rec,
                    bool ours, const PageEntry* from, PageEntry* placed) {
  const int len = s.key_len;
  if (len < 1 || len > kMaxKeyLength) return false;
  const uint16_t attr = store::get_le16(cp(page));
  if (attr > (kAttrRoot | kAttrLeaf) || !(attr & kAttrLeaf)) return false;
  const uint32_t n = store::get_le16(cp(page + 2));
  const int bytes = page[23];
  if (bytes < 3 || bytes > 8 || n > kMaxEntries || n * static_cast<uint32_t>(bytes) > kLeafSpace)
    return false;
  const int rec_bits = page[20], dup_bits = page[21], trail_bits = page[22];
  if (rec_bits > 32 || dup_bits > 8 || trail_bits < 1 || trail_bits > 8 ||
      rec_bits + dup_bits + trail_bits > bytes * 8)
    return false;
  // The masks must be those of the widths, which must be those encode_node
  // chooses (checked once the largest record number is known).
  if (store::get_le32(cp(page + 14)) != mask_of(rec_bits) || page[18] != mask_of(dup_bits) ||
      page[19] != mask_of(trail_bits))
    return false;
  const uint64_t entry_mask = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
  const uint32_t rec_mask = mask_of(rec_bits);
  const uint32_t dup_mask = mask_of(dup_bits), trail_mask = mask_of(trail_bits);
  const int floor = 24 + static_cast<int>(n) * bytes;
  const auto klen = static_cast<size_t>(len);
  const int key_trail = trail_count(key, len, s.fill);
  uint32_t recs = 0;  // every record number or'ed: the widest sets the entry width
  int pos = static_cast<int>(kPageSize);  // where the stored bytes of entry i begin
  int prev_trail = 0;
  size_t same = 0;  // leading bytes the previous key shares with `key`
  // The first entry not before the new one: its place and fields, and how
  // far it and the entry before it agree with `key`.
  bool found = false;
  uint32_t i = 0;
  int at_top = 0, at_dup = 0, at_trail = 0, before_trail = 0;
  uint32_t at_rec = 0;
  size_t same_at = 0;
  if (from && ours && from->index < n && static_cast<int>(from->bottom) >= floor &&
      from->bottom <= kPageSize) {
    // Entries up to `from` are before it, so before `key` when it is.
    const size_t j = common_prefix(from->key, key, klen);
    int c = j < klen ? (from->key[j] < key[j] ? -1 : 1)
                     : (from->rec < rec ? -1 : (from->rec > rec ? 1 : 0));
    if (s.descending) c = -c;
    if (c < 0) {
      i = from->index + 1;
      pos = static_cast<int>(from->bottom);
      prev_trail = from->trail;
      same = j;
    }
  }
  for (; i < n && !found; ++i) {
    const uint64_t v = entry_at(page, i, bytes) & entry_mask;
    const uint32_t r = static_cast<uint32_t>(v) & rec_mask;
    const int dup = static_cast<int>((v >> rec_bits) & dup_mask);
    const int trail = static_cast<int>((v >> (rec_bits + dup_bits)) & trail_mask);
    // Counts as ours are: none on the first entry, never into a trailing part.
    if ((i == 0 && dup != 0) || dup + std::max(trail, prev_trail) > len) return false;
    const int stored = len - dup - trail;
    const int top = pos;
    pos -= stored;
    // Payload only grows, so a page whose keys reach into its entries is
    // refused now rather than after reading them.
    if (pos < floor) return false;
    recs |= r;
    if (same >= static_cast<size_t>(dup)) {
      uint8_t differs = 0;
      // A key equal to the one before, which was `key` (a run of equal keys,
      // as an often named goods makes): its head is key's, no byte stored,
      // the rest fill that `key` has too. Otherwise compared where stored.
      const size_t j = same == klen && stored == 0 && trail <= key_trail
                           ? klen
                           : agree(page + pos, dup, stored, key, klen, s.fill, differs);
      int c = j < klen ? (differs < key[j] ? -1 : 1) : (r < rec ? -1 : (r > rec ? 1 : 0));
      if (s.descending) c = -c;
      if (c >= 0) {
        found = true;
        at_top = top;
        at_dup = dup;
        at_trail = trail;
        at_rec = r;
        before_trail = prev_trail;
        same_at = j;
      } else {
        same = j;
      }
    }
    prev_trail = trail;
  }
  if (!found) return false;
  const uint32_t at = i - 1;
  const size_t same_before = same;
  if (ours) {
    // Our own bytes: the free count says where the keys end, and the widths
    // are those of the largest record number.
    pos = floor + store::get_le16(cp(page + 12));
  } else {
    // The rest of the entries are only checked.
    for (; i < n; ++i) {
      const uint64_t v = entry_at(page, i, bytes) & entry_mask;
      const int dup = static_cast<int>((v >> rec_bits) & dup_mask);
      const int trail = static_cast<int>((v >> (rec_bits + dup_bits)) & trail_mask);
      if (dup + std::max(trail, prev_trail) > len) return false;
      pos -= len - dup - trail;
      if (pos < floor) return false;
      recs |= static_cast<uint32_t>(v);
      prev_trail = trail;
    }
    recs &= rec_mask;
    LeafWidths w;
    if (!leaf_widths(len, recs, w) || w.bytes != bytes || w.rec_bits != rec_bits ||
        w.dup_bits != dup_bits || w.trail_bits != trail_bits)
      return false;
    if (store::get_le16(cp(page + 12)) != pos - floor) return false;
  }
  const int payload = static_cast<int>(kPageSize) - pos;
  LeafWidths after;
  if (!leaf_widths(len, rec, after) || after.bytes > bytes) return false;
  const int trail = key_trail;
  const int dup =
      at ? std::min(static_cast<int>(same_before), len - std::max(trail, before_trail)) : 0;
  const int next_dup = std::min(static_cast<int>(same_at), len - std::max(trail, at_trail));
  const int stored = stored_of(len, dup, trail);
  const int next_old = stored_of(len, at_dup, at_trail);
  const int next_new = stored_of(len, next_dup, at_trail);
  const int delta = stored + next_new - next_old;
  const int new_payload = payload + delta;
  const int new_floor = floor + bytes;
  if (static_cast<int>(n + 1) * bytes + new_payload > kLeafSpace) return false;
  // Entry `at`'s new stored part: its head agrees with `key` at least as
  // far as its old duplicate count, the rest is its old stored part.
  uint8_t next[kMaxKeyLength];
  const uint8_t* old_part = page + at_top - next_old;
  if (next_dup < at_dup) {
    std::memcpy(next, key + next_dup, static_cast<size_t>(at_dup - next_dup));
    std::memcpy(next + at_dup - next_dup, old_part, static_cast<size_t>(next_old));
  } else {
    std::memcpy(next, old_part + (next_dup - at_dup), static_cast<size_t>(next_new));
  }
  // Keys: those after entry `at` move by delta, then the new key and entry
  // `at`'s new stored part go in below the keys before it.
  const int end = pos;
  std::memmove(page + end - delta, page + end, static_cast<size_t>(at_top - next_old - end));
  std::memcpy(page + at_top - stored, key + dup, static_cast<size_t>(stored));
  std::memcpy(page + at_top - stored - next_new, next, static_cast<size_t>(next_new));
  // Entries: shift by one from `at`, the new one there, then `at` with its new count.
  uint8_t* e = page + 24 + at * static_cast<uint32_t>(bytes);
  std::memmove(e + bytes, e, (n - at) * static_cast<size_t>(bytes));
  put_entry(e, bytes, rec_bits, dup_bits, rec, dup, trail);
  put_entry(e + bytes, bytes, rec_bits, dup_bits, at_rec, next_dup, at_trail);
  const int new_end = kPageSize - new_payload;
  std::memset(page + new_floor, 0, static_cast<size_t>(new_end - new_floor));
  store::put_le16(reinterpret_cast<char*>(page + 2), static_cast<uint16_t>(n + 1));
  store::put_le16(reinterpret_cast<char*>(page + 12), static_cast<uint16_t>(new_end - new_floor));
  if (placed) {
    placed->index = at;
    placed->bottom = static_cast<uint32_t>(at_top - stored);
    placed->trail = trail;
    placed->moved = delta;
  }
  return true;
}

}  // namespace qel::cdx
