#include "platform/store/cdx/node_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/store/byte_order.h"

namespace qel::cdx {

namespace {

using store::get_be32;
using store::get_le16;
using store::get_le32;
using store::put_be32;
using store::put_le16;
using store::put_le32;

int bits_for(uint32_t v) {
  return std::bit_width(v);
}

int dup_count(const uint8_t* prev, const uint8_t* key, int limit) {
  return limit > 0 ? static_cast<int>(common_prefix(prev, key, static_cast<size_t>(limit))) : 0;
}

const char* cp(const uint8_t* p) {
  return reinterpret_cast<const char*>(p);
}

// A little-endian entry of `bytes` bytes (higher bytes are garbage when read
// 8 at a time; the caller masks them). Reads 8 bytes where the page allows.
uint64_t load_entry(const uint8_t* e, int bytes, const uint8_t* page_end) {
  uint64_t v = 0;
  if (e + 8 <= page_end && std::endian::native == std::endian::little) {
    std::memcpy(&v, e, 8);
    return v;
  }
  for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | e[b];
  return v;
}
char* cp(uint8_t* p) {
  return reinterpret_cast<char*>(p);
}

void put_header(const Node& n, uint8_t* page) {
  put_le16(cp(page), n.attr);
  put_le16(cp(page + 2), static_cast<uint16_t>(n.count));
  put_le32(cp(page + 4), n.left);
  put_le32(cp(page + 8), n.right);
}

// A key of up to 16 bytes is put together in two words, byte j of the key
// at bits 8j: the bytes it shares with the previous key, the stored ones,
// the fill, each taken under a mask of leading bytes.
constexpr int kWordKey = 16;
struct KeyWords {
  uint64_t lo = 0, hi = 0;
};
constexpr KeyWords lead_mask(int n) {
  auto part = [](int m) { return m <= 0 ? 0 : m >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * m)) - 1; };
  return {part(n), part(n - 8)};
}
constexpr auto kLeadMasks = [] {
  std::array<KeyWords, kWordKey + 1> m{};
  for (int n = 0; n <= kWordKey; ++n) m[static_cast<size_t>(n)] = lead_mask(n);
  return m;
}();

bool decode_leaf(const uint8_t* page, const TreeShape& s, Node& out) {
  const int len = s.key_len;
  const int bytes = page[23];
  const int rec_bits = page[20], dup_bits = page[21], trail_bits = page[22];
  const uint32_t rec_mask = get_le32(cp(page + 14));
  const uint32_t dup_mask = page[18], trail_mask = page[19];
  if (bytes < 1 || bytes > 8 || rec_bits > 32 || rec_bits + dup_bits + trail_bits > bytes * 8)
    return false;
  if (out.count * static_cast<uint32_t>(bytes) > kLeafSpace) return false;
  // Short keys are made whole in two words from a copy of the page with
  // room to read past its end, and written 16 bytes at a time (the buffer
  // has room for the last one's overhang until the end). Longer keys are
  // filled first, so that no key needs its trailing part set on its own.
  const bool words = len <= kWordKey && std::endian::native == std::endian::little;
  const size_t key_bytes = size_t{out.count} * len;
  if (words)
    out.keys.resize(key_bytes + kWordKey);
  else
    out.keys.assign(key_bytes, static_cast<uint8_t>(s.fill));
  out.recs.resize(out.count);
  out.dups.resize(out.count);
  out.trails.resize(out.count);
  out.childs.clear();
  uint8_t copy[kPageSize + kWordKey];
  const uint8_t* src = page;
  if (words) {
    std::memcpy(copy, page, kPageSize);
    std::memset(copy + kPageSize, 0, kWordKey);
    src = copy;
  }
  const int floor = 24 + static_cast<int>(out.count) * bytes;
  int pos = kPageSize;
  const uint64_t entry_mask = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
  KeyWords prev, fill;
  std::memset(&fill.lo, static_cast<uint8_t>(s.fill), 8);
  fill.hi = fill.lo;
  uint32_t max_rec = 0, payload = 0;
  int prev_trail = 0;
  for (uint32_t i = 0; i < out.count; ++i) {
    const uint8_t* e = page + 24 + i * bytes;
    const uint64_t v = load_entry(e, bytes, page + kPageSize) & entry_mask;
    const uint32_t rec = static_cast<uint32_t>(v) & rec_mask;
    int dup = static_cast<int>((v >> rec_bits) & dup_mask);
    const int trail = static_cast<int>((v >> (rec_bits + dup_bits)) & trail_mask);
    if (i == 0) dup = 0;
    if (dup + trail > len) return false;  // both are >= 0
    const int stored = len - dup - trail;
    pos -= stored;
    if (pos < floor) return false;
    uint8_t* k = out.key(i, len);
    if (words) {
      // Read so that the stored bytes stand at the key's place `dup`:
      // from pos - dup >= floor - 16 >= 8, at most 16 bytes past the page.
      KeyWords got;
      std::memcpy(&got.lo, src + pos - dup, 8);
      std::memcpy(&got.hi, src + pos - dup + 8, 8);
      const KeyWords shared = kLeadMasks[static_cast<size_t>(dup)];
      const KeyWords taken = kLeadMasks[static_cast<size_t>(dup + stored)];
      const KeyWords key = {(prev.lo & shared.lo) | (got.lo & taken.lo & ~shared.lo) |
                                (fill.lo & ~taken.lo),
                            (prev.hi & shared.hi) | (got.hi & taken.hi & ~shared.hi) |
                                (fill.hi & ~taken.hi)};
      std::memcpy(k, &key.lo, 8);
      std::memcpy(k + 8, &key.hi, 8);
      prev = key;
    } else {
      if (dup) std::memcpy(k, k - len, dup);
      std::memcpy(k + dup, page + pos, stored);
    }
    out.recs[i] = rec;
    out.trails[i] = static_cast<uint8_t>(trail);
    // Another writer's count may reach into a trailing part; ours never does.
    const int kept = i ? std::min(dup, len - std::max(trail, prev_trail)) : 0;
    out.dups[i] = static_cast<uint8_t>(kept);
    prev_trail = trail;
    max_rec = std::max(max_rec, rec);
    payload += static_cast<uint32_t>(stored_of(len, kept, trail));
  }
  if (words) out.keys.resize(key_bytes);
  out.max_rec = max_rec;
  out.payload = payload;
  return true;
}

bool decode_interior(const uint8_t* page, const TreeShape& s, Node& out) {
  const int len = s.key_len;
  if (out.count > static_cast<uint32_t>(s.interior_capacity())) return false;
  out.keys.resize(size_t{out.count} * len);
  out.recs.resize(out.count);
  out.childs.resize(out.count);
  for (uint32_t i = 0; i < out.count; ++i) {
    const uint8_t* e = page + 12 + i * (len + 8);
    std::memcpy(out.key(i, len), e, len);
    out.recs[i] = get_be32(cp(e + len));
    out.childs[i] = get_be32(cp(e + len + 4));
  }
  out.payload = 0;
  out.max_rec = 0;
  return true;
}

bool encode_leaf(const Node& n, uint8_t* page) {
  const int len = n.key_len;
  uint32_t max_rec = 0;
  for (uint32_t i = 0; i < n.count; ++i) max_rec = std::max(max_rec, n.recs[i]);
  LeafWidths w;
  if (!leaf_widths(len, max_rec, w)) return false;
  const int floor = 24 + static_cast<int>(n.count) * w.bytes;
  if (floor > static_cast<int>(kPageSize)) return false;
  // Entries first, 8 bytes a store where the page allows: the zeros a store
  // spills past its entry land on the next entry, the free space or the
  // keys, and the keys are written after.
  for (uint32_t i = 0; i < n.count; ++i) {
    const uint64_t v = uint64_t{n.recs[i]} | (uint64_t(i ? n.dups[i] : 0) << w.rec_bits) |
                       (uint64_t(n.trails[i]) << (w.rec_bits + w.dup_bits));
    uint8_t* e = page + 24 + i * w.bytes;
    if (e + 8 <= page + kPageSize && std::endian::native == std::endian::little)
      std::memcpy(e, &v, 8);
    else
      for (int b = 0; b < w.bytes; ++b) e[b] = static_cast<uint8_t>(v >> (8 * b));
  }
  int pos = kPageSize;
  for (uint32_t i = 0; i < n.count; ++i) {
    const int dup = i ? n.dups[i] : 0;
    const int stored = len - dup - n.trails[i];
    pos -= stored;
    if (stored < 0 || pos < floor) return false;
    std::memcpy(page + pos, n.key(i, len) + dup, stored);
  }
  put_le16(cp(page + 12), static_cast<uint16_t>(pos - floor));
  put_le32(cp(page + 14), w.rec_bits >= 32 ? 0xFFFFFFFFu : (1u << w.rec_bits) - 1);
  page[18] = static_cast<uint8_t>((1u << w.dup_bits) - 1);
  page[19] = static_cast<uint8_t>((1u << w.trail_bits) - 1);
  page[20] = static_cast<uint8_t>(w.rec_bits);
  page[21] = static_cast<uint8_t>(w.dup_bits);
  page[22] = static_cast<uint8_t>(w.trail_bits);
  page[23] = static_cast<uint8_t>(w.bytes);
  return true;
}

void put_entry(uint8_t* e, const LeafWidths& w, uint32_t rec, int dup, int trail) {
  const uint64_t v =
      uint64_t{rec} | (uint64_t(dup) << w.rec_bits) | (uint64_t(trail) << (w.rec_bits + w.dup_bits));
  for (int b = 0; b < w.bytes; ++b) e[b] = static_cast<uint8_t>(v >> (8 * b));
}

bool encode_interior(const Node& n, uint8_t* page) {
  const int len = n.key_len;
  if (n.count > static_cast<uint32_t>(kInteriorSpace / (len + 8))) return false;
  for (uint32_t i = 0; i < n.count; ++i) {
    uint8_t* e = page + 12 + i * (len + 8);
    std::memcpy(e, n.key(i, len), len);
    put_be32(cp(e + len), n.recs[i]);
    put_be32(cp(e + len + 4), n.childs[i]);
  }
  return true;
}

}  // namespace

bool leaf_widths(int key_len, uint32_t max_rec, LeafWidths& out) {
  const int dt = bits_for(static_cast<uint32_t>(key_len));
  const int need = bits_for(max_rec);
  for (int bytes = 3; bytes <= 8; ++bytes) {
    const int rec_bits = bytes * 8 - 2 * dt;
    if (rec_bits > 32) return false;
    if (rec_bits >= need) {
      out = {bytes, rec_bits, dt, dt};
      return true;
    }
  }
  return false;
}

int trail_count(const uint8_t* key, int key_len, char fill) {
  const auto f = static_cast<uint8_t>(fill);
  const uint64_t all = 0x0101010101010101ull * f;
  int t = 0;
  for (; key_len - t >= 8; t += 8) {
    uint64_t w;
    std::memcpy(&w, key + key_len - t - 8, 8);
    if (w != all) break;
  }
  while (t < key_len && key[key_len - 1 - t] == f) ++t;
  return t;
}

int dup_for(const uint8_t* prev, int prev_trail, const uint8_t* key, int trail, int key_len) {
  return dup_count(prev, key, key_len - std::max(trail, prev_trail));
}

int leaf_used(uint32_t count, uint32_t payload, uint32_t max_rec, int key_len) {
  LeafWidths w;
  if (!leaf_widths(key_len, max_rec, w)) return kLeafSpace + 1;
  return static_cast<int>(count * w.bytes + payload);
}

bool leaf_fits(uint32_t count, uint32_t payload, uint32_t max_rec, int key_len) {
  return leaf_used(count, payload, max_rec, key_len) <= kLeafSpace;
}

void count_leaf(Node& n) {
  const int len = n.key_len;
  n.dups.resize(n.count);
  n.trails.resize(n.count);
  for (uint32_t i = 0; i < n.count; ++i) {
    const uint8_t* k = n.key(i, len);
    n.trails[i] = static_cast<uint8_t>(trail_count(k, len, n.fill));
    n.dups[i] =
        static_cast<uint8_t>(i ? dup_for(k - len, n.trails[i - 1], k, n.trails[i], len) : 0);
  }
  recount_leaf(n);
}

void recount_leaf(Node& n) {
  n.payload = 0;
  n.max_rec = 0;
  if (n.count) n.dups[0] = 0;
  for (uint32_t i = 0; i < n.count; ++i) {
    n.payload += static_cast<uint32_t>(stored_of(n.key_len, n.dups[i], n.trails[i]));
    n.max_rec = std::max(n.max_rec, n.recs[i]);
  }
}

bool decode_node(const uint8_t* page, uint32_t offset, const TreeShape& s, Node& out) {
  const uint16_t attr = get_le16(cp(page));
  if (attr > (kAttrRoot | kAttrLeaf)) return false;
  out.offset = offset;
  out.attr = attr;
  out.count = get_le16(cp(page + 2));
  out.left = get_le32(cp(page + 4));
  out.right = get_le32(cp(page + 8));
  out.key_len = s.key_len;
  out.fill = s.fill;
  out.dirty = false;
  out.max_rec = 0;
  out.payload = 0;
  if (out.leaf()) return decode_leaf(page, s, out);
  out.dups.clear();
  out.trails.clear();
  return decode_interior(page, s, out);
}

bool insert_into_page(const Node& n, uint32_t i, int next_was, uint8_t* page) {
  const int len = n.key_len;
  const uint32_t count = n.count;
  if (!n.leaf() || i >= count || get_le16(cp(page + 2)) != count - 1) return false;
  // The widths stay while the new record number fits them.
  LeafWidths w;
  if (!leaf_widths(len, n.recs[i], w) || w.bytes > page[23]) return false;
  w = {page[23], page[20], page[21], page[22]};
  const int floor = 24 + static_cast<int>(count - 1) * w.bytes;
  const int end = floor + get_le16(cp(page + 12));  // the lowest key byte
  const int dup = i ? n.dups[i] : 0;
  const int stored = len - dup - n.trails[i];
  const bool has_next = i + 1 < count;
  const int next = has_next ? stored_of(len, n.dups[i + 1], n.trails[i + 1]) : 0;
  // Where entry i's bytes begin: below those of the entries before it, or
  // above those after it (a new last entry's right at the keys' end),
  // counted from the nearer side.
  int top = end;
  if (2 * i >= count) {
    if (has_next) top += next_was;
    for (uint32_t j = i + 2; j < count; ++j) top += len - n.dups[j] - n.trails[j];
  } else {
    top = kPageSize - (i ? len - n.trails[0] : 0);
    for (uint32_t j = 1; j < i; ++j) top -= len - n.dups[j] - n.trails[j];
  }
  const int delta = stored + next - next_was;
  const int new_end = end - delta, new_floor = floor + w.bytes;
  if (stored < 0 || next < 0 || top - next_was < end || new_end < new_floor) return false;
  // The keys after the next entry move by delta; the new one's and the
  // next one's stored bytes go in below those before them.
  std::memmove(page + new_end, page + end, static_cast<size_t>(top - next_was - end));
  std::memcpy(page + top - stored, n.key(i, len) + dup, static_cast<size_t>(stored));
  if (has_next)
    std::memcpy(page + top - stored - next, n.key(i + 1, len) + n.dups[i + 1],
                static_cast<size_t>(next));
  uint8_t* e = page + 24 + i * static_cast<uint32_t>(w.bytes);
  std::memmove(e + w.bytes, e, size_t{count - 1 - i} * static_cast<size_t>(w.bytes));
  put_entry(e, w, n.recs[i], dup, n.trails[i]);
  if (has_next) put_entry(e + w.bytes, w, n.recs[i + 1], n.dups[i + 1], n.trails[i + 1]);
  std::memset(page + new_floor, 0, static_cast<size_t>(new_end - new_floor));
  put_le16(cp(page + 2), static_cast<uint16_t>(count));
  put_le16(cp(page + 12), static_cast<uint16_t>(new_end - new_floor));
  return true;
}

bool encode_node(const Node& n, uint8_t* page) {
  std::memset(page, 0, kPageSize);
  put_header(n, page);
  return n.leaf() ? encode_leaf(n, page) : encode_interior(n, page);
}

}  // namespace qel::cdx
