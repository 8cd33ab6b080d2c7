#include "platform/store/cdx/tree_builder.h"

#include <algorithm>
#include <cstring>

#include "platform/store/cdx/node_codec.h"

namespace qel::cdx {

namespace {

// Pages written in order at the end of the file, gathered into long writes.
class PageRun {
 public:
  explicit PageRun(NodeStore& st) : st_(st) {}
  uint32_t next_offset() {
    if (buf_.empty()) start_ = st_.reserve_pages(0);
    return start_ + static_cast<uint32_t>(buf_.size());
  }
  bool add(const Node& n) {
    const uint32_t off = st_.reserve_pages(1);
    if (buf_.empty()) start_ = off;
    const size_t at = buf_.size();
    buf_.resize(at + kPageSize);
    if (!encode_node(n, buf_.data() + at)) return st_.fail();
    return buf_.size() < (1u << 20) || flush();
  }
  bool flush() {
    if (buf_.empty()) return true;
    const bool ok = st_.write_raw(start_, buf_.data(), buf_.size());
    start_ += static_cast<uint32_t>(buf_.size());
    buf_.clear();
    return ok;
  }

 private:
  NodeStore& st_;
  uint32_t start_ = 0;
  std::vector<uint8_t> buf_;
};

// The last entries of one level: what the level above is made of.
struct Level {
  std::vector<uint8_t> keys;
  std::vector<uint32_t> recs;
  std::vector<uint32_t> childs;
  size_t size() const { return recs.size(); }
};

void note_last(Level& up, const Node& n, int len) {
  const uint8_t* k = n.key(n.count - 1, len);
  up.keys.insert(up.keys.end(), k, k + len);
  up.recs.push_back(n.recs[n.count - 1]);
  up.childs.push_back(n.offset);
}

bool build_leaves(PageRun& run, const TreeShape& s, const KeyList& keys,
                  const std::vector<uint32_t>& order, Level& up) {
  const int len = s.key_len;
  Node n;
  n.key_len = len;
  n.fill = s.fill;
  n.attr = kAttrLeaf;
  uint32_t prev_off = kNone;
  size_t i = 0;
  do {
    n.offset = run.next_offset();
    n.left = prev_off;
    n.count = 0;
    n.keys.clear();
    n.recs.clear();
    n.dups.clear();
    n.trails.clear();
    n.payload = n.max_rec = 0;
    for (; i < order.size(); ++i) {
      const uint8_t* k = keys.key(order[i]);
      const uint32_t rec = keys.recno(order[i]);
      const int trail = trail_count(k, len, s.fill);
      const int dup =
          n.count ? dup_for(n.key(n.count - 1, len), n.trails.back(), k, trail, len) : 0;
      const uint32_t payload = n.payload + static_cast<uint32_t>(stored_of(len, dup, trail));
      const uint32_t max_rec = std::max(n.max_rec, rec);
      if (n.count && !leaf_fits(n.count + 1, payload, max_rec, len)) break;
      n.keys.insert(n.keys.end(), k, k + len);
      n.recs.push_back(rec);
      n.dups.push_back(static_cast<uint8_t>(dup));
      n.trails.push_back(static_cast<uint8_t>(trail));
      ++n.count;
      n.payload = payload;
      n.max_rec = max_rec;
    }
    const bool more = i < order.size();
    n.right = more ? n.offset + kPageSize : kNone;
    n.attr = (prev_off == kNone && !more) ? (kAttrRoot | kAttrLeaf) : kAttrLeaf;
    if (!run.add(n)) return false;
    if (n.count) note_last(up, n, len);
    prev_off = n.offset;
  } while (i < order.size());
  return true;
}

// One interior level over `below`; its last entries go to `up`.
bool build_level(PageRun& run, const TreeShape& s, const Level& below, Level& up) {
  const int len = s.key_len;
  const size_t cap = static_cast<size_t>(s.interior_capacity());
  const size_t total = below.size();
  const size_t nodes = (total + cap - 1) / cap;
  Node n;
  n.key_len = len;
  n.fill = s.fill;
  uint32_t prev_off = kNone;
  size_t i = 0;
  for (size_t j = 0; j < nodes; ++j) {
    // Spread the entries evenly so that the last node is not nearly empty.
    const size_t take = (total - i) / (nodes - j) + ((total - i) % (nodes - j) ? 1 : 0);
    n.offset = run.next_offset();
    n.attr = nodes == 1 ? kAttrRoot : 0;
    n.left = prev_off;
    n.right = j + 1 < nodes ? n.offset + kPageSize : kNone;
    n.count = static_cast<uint32_t>(take);
    n.keys.assign(below.keys.begin() + i * len, below.keys.begin() + (i + take) * len);
    n.recs.assign(below.recs.begin() + i, below.recs.begin() + i + take);
    n.childs.assign(below.childs.begin() + i, below.childs.begin() + i + take);
    if (!run.add(n)) return false;
    note_last(up, n, len);
    prev_off = n.offset;
    i += take;
  }
  return true;
}

}  // namespace

bool build_tree(NodeStore& st, const TreeShape& s, const KeyList& keys,
                const std::vector<uint32_t>& order, uint32_t& root) {
  PageRun run(st);
  Level level, up;
  root = run.next_offset();
  if (!build_leaves(run, s, keys, order, level)) return false;
  while (level.size() > 1) {
    up = Level();
    root = kNone;
    if (!build_level(run, s, level, up)) return false;
    std::swap(level, up);
  }
  if (level.size() == 1) root = level.childs[0];
  return run.flush();
}

}  // namespace qel::cdx
