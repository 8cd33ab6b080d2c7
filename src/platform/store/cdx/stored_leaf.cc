#include "platform/store/cdx/stored_leaf.h"

#include <algorithm>
#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/node_codec.h"

namespace qel::cdx {

namespace {

struct Entry {
  uint32_t rec;
  uint8_t dup;
  uint8_t trail;
};

// The most entries a leaf page can hold (3 bytes each at least).
constexpr uint32_t kMaxEntries = kLeafSpace / 3;

const char* cp(const uint8_t* p) {
  return reinterpret_cast<const char*>(p);
}

void put_entry(uint8_t* e, const LeafWidths& w, uint32_t rec, int dup, int trail) {
  const uint64_t v = uint64_t{rec} | (uint64_t(dup) << w.rec_bits) |
                     (uint64_t(trail) << (w.rec_bits + w.dup_bits));
  for (int b = 0; b < w.bytes; ++b) e[b] = static_cast<uint8_t>(v >> (8 * b));
}

uint32_t mask_of(int bits) {
  return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// Reads the entries of a leaf page as encode_node writes them; false for
// anything else (another writer's widths or counts, damage).
bool read_entries(const uint8_t* page, int len, Entry* out, uint32_t& count, LeafWidths& w,
                  uint32_t& payload) {
  const uint16_t attr = store::get_le16(cp(page));
  if (attr > (kAttrRoot | kAttrLeaf) || !(attr & kAttrLeaf)) return false;
  count = store::get_le16(cp(page + 2));
  const int bytes = page[23];
  if (bytes < 3 || bytes > 8 || count > kMaxEntries ||
      count * static_cast<uint32_t>(bytes) > kLeafSpace)
    return false;
  const int rec_bits = page[20], dup_bits = page[21], trail_bits = page[22];
  if (rec_bits > 32 || dup_bits > 8 || trail_bits < 1 || trail_bits > 8 ||
      rec_bits + dup_bits + trail_bits > bytes * 8)
    return false;
  const uint64_t entry_mask = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
  uint32_t max_rec = 0;
  payload = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = page + 24 + i * bytes;
    uint64_t v = 0;
    if (e + 8 <= page + kPageSize) {
      v = store::get_le64(cp(e));
    } else {
      for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | e[b];
    }
    v &= entry_mask;
    const uint32_t rec = static_cast<uint32_t>(v & mask_of(rec_bits));
    const int dup = static_cast<int>((v >> rec_bits) & ((1u << dup_bits) - 1));
    const int trail = static_cast<int>((v >> (rec_bits + dup_bits)) & ((1u << trail_bits) - 1));
    // Counts as ours are: none on the first entry, never into a trailing part.
    if (trail > len || (i == 0 && dup != 0) ||
        (i && dup > len - std::max(trail, int{out[i - 1].trail})) || dup + trail > len)
      return false;
    out[i] = {rec, static_cast<uint8_t>(dup), static_cast<uint8_t>(trail)};
    max_rec = std::max(max_rec, rec);
    payload += static_cast<uint32_t>(stored_of(len, dup, trail));
  }
  if (!leaf_widths(len, max_rec, w) || w.bytes != bytes || w.rec_bits != rec_bits ||
      w.dup_bits != dup_bits || w.trail_bits != trail_bits)
    return false;
  if (store::get_le32(cp(page + 14)) != mask_of(w.rec_bits) || page[18] != mask_of(w.dup_bits) ||
      page[19] != mask_of(w.trail_bits))
    return false;
  const uint32_t floor = 24 + count * static_cast<uint32_t>(bytes);
  return floor + payload <= kPageSize &&
         store::get_le16(cp(page + 12)) == kPageSize - payload - floor;
}

}  // namespace

// Reads entries as decode_node does, each only as far as the search needs:
// a seek stops at the first key not below its own, so the rest of the leaf
// is never looked at.
bool find_in_page(const uint8_t* page, const TreeShape& s, const uint8_t* key, size_t n,
                  uint32_t& index, uint32_t& rec, uint8_t* key_out) {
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
  size_t same = 0;  // leading bytes the rebuilt key shares with `key`
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = page + 24 + i * bytes;
    uint64_t v = 0;
    if (e + 8 <= page + kPageSize) {
      v = store::get_le64(cp(e)) & v_mask;
    } else {
      for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | e[b];
    }
    const int dup = i ? static_cast<int>((v >> rec_bits) & dup_mask) : 0;
    const int trail = static_cast<int>((v >> (rec_bits + dup_bits)) & trail_mask);
    if (dup + trail > len) return false;
    const int stored = len - dup - trail;
    pos -= stored;
    if (pos < floor) return false;
    // Keys share their heads with the previous one, so they are rebuilt in one buffer.
    std::memcpy(key_out + dup, page + pos, static_cast<size_t>(stored));
    std::memset(key_out + dup + stored, static_cast<unsigned char>(s.fill), trail);
    // The first `dup` bytes are the previous key's, so they match as far as it did.
    size_t j = std::min(same, static_cast<size_t>(dup));
    while (j < n && key_out[j] == key[j]) ++j;
    same = j;
    if (j == n || (key_out[j] > key[j]) != s.descending) {
      index = i;
      rec = static_cast<uint32_t>(v) & rec_mask;
      return true;
    }
  }
  return false;
}

bool insert_in_page(uint8_t* page, const TreeShape& s, const uint8_t* key, uint32_t rec) {
  const int len = s.key_len;
  if (len < 1 || len > kMaxKeyLength) return false;
  Entry e[kMaxEntries];
  uint32_t n = 0, payload = 0;
  LeafWidths w;
  if (!read_entries(page, len, e, n, w, payload)) return false;
  LeafWidths after;
  if (!leaf_widths(len, rec, after) || after.bytes > w.bytes) return false;
  // Rebuild keys front to back in one buffer until the first entry not
  // before the new one; `top` is where the stored bytes of entry i end. Only
  // how far each key matches the new one is kept: that gives both
  // duplicate counts, as the head a key shares with the previous one
  // matched as far as the previous one did.
  uint8_t next[kMaxKeyLength];
  size_t same = 0, same_prev = 0;
  const auto klen = static_cast<size_t>(len);
  uint32_t i = 0;
  int top = kPageSize;
  for (; i < n; ++i) {
    const int stored = stored_of(len, e[i].dup, e[i].trail);
    std::memcpy(next + e[i].dup, page + top - stored, static_cast<size_t>(stored));
    std::memset(next + e[i].dup + stored, static_cast<unsigned char>(s.fill), e[i].trail);
    size_t j = std::min(same, static_cast<size_t>(e[i].dup));
    while (j < klen && next[j] == key[j]) ++j;
    same_prev = same;
    same = j;
    int c =
        j < klen ? (next[j] < key[j] ? -1 : 1) : (e[i].rec < rec ? -1 : (e[i].rec > rec ? 1 : 0));
    if (s.descending) c = -c;
    if (c >= 0) break;
    top -= stored;
  }
  if (i == n) return false;
  const int trail = trail_count(key, len, s.fill);
  const int dup =
      i ? std::min(static_cast<int>(same_prev), len - std::max(trail, int{e[i - 1].trail})) : 0;
  const int next_dup = std::min(static_cast<int>(same), len - std::max(trail, int{e[i].trail}));
  const int stored = stored_of(len, dup, trail);
  const int next_old = stored_of(len, e[i].dup, e[i].trail);
  const int next_new = stored_of(len, next_dup, e[i].trail);
  const int delta = stored + next_new - next_old;
  const int new_payload = static_cast<int>(payload) + delta;
  const int floor = 24 + static_cast<int>(n + 1) * w.bytes;
  if (static_cast<int>(n + 1) * w.bytes + new_payload > kLeafSpace) return false;
  // Keys: those after entry i move by delta, then the new key and entry i's
  // new stored part go in below the keys before it.
  const int end = kPageSize - static_cast<int>(payload);
  const int next_at = top - next_old;
  std::memmove(page + end - delta, page + end, static_cast<size_t>(next_at - end));
  std::memcpy(page + top - stored, key + dup, static_cast<size_t>(stored));
  std::memcpy(page + top - stored - next_new, next + next_dup, static_cast<size_t>(next_new));
  // Entries: shift by one from i, the new one at i, entry i with its new count.
  uint8_t* at = page + 24 + i * w.bytes;
  std::memmove(at + w.bytes, at, (n - i) * static_cast<size_t>(w.bytes));
  put_entry(at, w, rec, dup, trail);
  put_entry(at + w.bytes, w, e[i].rec, next_dup, e[i].trail);
  const int new_end = kPageSize - new_payload;
  std::memset(page + floor, 0, static_cast<size_t>(new_end - floor));
  store::put_le16(reinterpret_cast<char*>(page + 2), static_cast<uint16_t>(n + 1));
  store::put_le16(reinterpret_cast<char*>(page + 12), static_cast<uint16_t>(new_end - floor));
  return true;
}

}  // namespace qel::cdx
