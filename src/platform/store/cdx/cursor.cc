// Cursor moves. Between moves the cursor keeps its entry's key and record
// number; when the file changed meanwhile (here or in another process) it
// finds its place again by them, so a removed entry is stepped over.
// Leaves crossed are counted over the steps of one walk in one direction
// (the tree bounds them by the pages of the file), so that sibling links in
// a ring stop a SKIP loop as damage instead of going round for ever.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/stored_leaf.h"
#include "platform/store/cdx/tag.h"

namespace qel::cdx {

namespace {

constexpr uint32_t kAhead = LeafWalk::kAhead;  // about the time a record's first touch takes

}  // namespace

bool Cursor::settle(bool ok, const Tree::Pos& p, State off_end) {
  error_ = !ok;
  ahead_ = 0;
  if (!ok || !p.leaf) {
    state_ = ok ? off_end : State::None;
    return false;
  }
  const size_t len = static_cast<size_t>(tag_->key_len());
  // Copied in place: every key of a tag is as long, a walk reuses the buffer.
  if (key_.size() != len) key_.resize(len);
  std::memcpy(key_.data(), p.leaf->key(p.index, tag_->key_len()), len);
  key_late_ = false;
  pos_ = 0;
  rec_ = p.leaf->recs[p.index];
  if (heading_ >= 0 && p.index + kAhead < p.leaf->count) ahead_ = p.leaf->recs[p.index + kAhead];
  if (heading_ < 0 && p.index >= kAhead) ahead_ = p.leaf->recs[p.index - kAhead];
  leaf_ = p.leaf->offset;
  index_ = p.index;
  generation_ = tag_->store().generation();
  state_ = State::On;
  return true;
}

bool Cursor::restore(Tree::Pos& p, bool& exact) {
  NodeStore& st = tag_->store();
  Tree& tree = tag_->tree();
  if (generation_ == st.generation()) {
    Node* n = st.node(leaf_, tree.shape());
    if (!n) return false;
    if (index_ < n->count) {
      p = {n, index_};
      exact = true;
      return true;
    }
  }
  crossings_ = 0;  // found again from the root: a walk starts here
  if (key_late_) catch_up_key();
  const auto* k = reinterpret_cast<const uint8_t*>(key_.data());
  if (!tree.seek_entry(k, rec_, p)) return false;
  exact = p.leaf && p.leaf->recs[p.index] == rec_ &&
          std::memcmp(p.leaf->key(p.index, tag_->key_len()), k, key_.size()) == 0;
  return true;
}

bool Cursor::first() {
  heading(0);
  TagSession s(*tag_, false, "GO TOP");
  Tree::Pos p;
  return s.ok() ? settle(tag_->tree().first(p), p, State::AfterEnd) : settle(false, p, {});
}

bool Cursor::last() {
  heading(0);
  TagSession s(*tag_, false, "GO BOTTOM");
  Tree::Pos p;
  return s.ok() ? settle(tag_->tree().last(p), p, State::BeforeStart) : settle(false, p, {});
}

bool Cursor::seek(std::string_view key) {
  heading(0);
  TagSession s(*tag_, false, "SEEK");
  Tree::Pos p;
  if (!s.ok()) return settle(false, p, {});
  const size_t n = std::min(key.size(), static_cast<size_t>(tag_->key_len()));
  const auto* k = reinterpret_cast<const uint8_t*>(key.data());
  // Most seeks end inside a leaf that need not be decoded for it.
  key_.resize(static_cast<size_t>(tag_->key_len()));
  key_late_ = false;
  uint32_t pos = 0;
  if (tag_->tree().seek_in_place(k, n, leaf_, index_, rec_,
                                 reinterpret_cast<uint8_t*>(key_.data()), pos)) {
    error_ = false;
    ahead_ = 0;
    generation_ = tag_->store().generation();
    state_ = State::On;
    // The walk on from here starts where the seek stopped, instead of
    // reading the leaf's entries up to there again.
    pos_ = pos;
    return true;
  }
  return settle(tag_->tree().seek_prefix(k, n, p), p, State::AfterEnd);
}

bool Cursor::copy_leaf(const RawPage& page) {
  if (key_late_) catch_up_key();
  copy_leaf_ = 0;
  if (!walk_.read(page.bytes, tag_->tree().shape()) || index_ >= walk_.count) return false;
  std::memcpy(copy_, page.bytes, kPageSize);
  std::memset(copy_ + kPageSize, 0, sizeof copy_ - kPageSize);
  copy_leaf_ = leaf_;
  copy_generation_ = generation_;
  return true;
}

// Entry `i` of the copy as a little-endian integer (its low walk_.bytes
// bytes are the entry): the copy has room for a whole word past the page.
[[gnu::always_inline]] inline uint64_t Cursor::copied_entry(uint32_t i) const {
  if constexpr (std::endian::native != std::endian::little) {
    return stored_entry(copy_, i, walk_.bytes) & walk_.v_mask;
  } else {
    uint64_t v;
    std::memcpy(&v, copy_ + 24 + i * static_cast<uint32_t>(walk_.bytes), 8);
    return v & walk_.v_mask;
  }
}

// entry_in_page() in the copy, with the same checks, its key left to
// catch_up_key().
[[gnu::always_inline]] inline bool Cursor::step_in_copy() {
  const LeafWalk& w = walk_;
  const uint32_t i = index_ + 1;
  if (i >= w.count || key_.size() != static_cast<size_t>(w.key_len)) return false;
  const uint64_t v = copied_entry(i);
  const int dup = static_cast<int>((v >> w.rec_bits) & w.dup_mask);
  const int trail = static_cast<int>((v >> (w.rec_bits + w.dup_bits)) & w.trail_mask);
  const int at = static_cast<int>(pos_) - (w.key_len - dup - trail);
  if (dup + trail > w.key_len || at < w.floor) return false;
  if (!key_late_) {
    key_late_ = true;
    key_at_ = index_;
  }
  index_ = i;
  pos_ = static_cast<uint32_t>(at);
  rec_ = static_cast<uint32_t>(v) & w.rec_mask;
  ahead_ = i + kAhead < w.count ? static_cast<uint32_t>(copied_entry(i + kAhead)) & w.rec_mask : 0;
  error_ = false;
  state_ = State::On;
  return true;
}

// From the entry stood on back to the one whose key is whole: each entry
// gives the key's bytes past the head it shares that no later one gave, so
// every byte is written once. The entries were checked as the steps passed
// them; the place of an entry's bytes is that of the next one's plus the
// next one's own.
void Cursor::catch_up_key() const {
  key_late_ = false;
  const LeafWalk& w = walk_;
  auto* key = reinterpret_cast<uint8_t*>(key_.data());
  int known = w.key_len;  // the bytes from here on are the entry's
  uint32_t pos = pos_;
  for (uint32_t j = index_; j > key_at_ && known > 0; --j) {
    const uint64_t v = copied_entry(j);
    const int dup = static_cast<int>((v >> w.rec_bits) & w.dup_mask);
    const int trail = static_cast<int>((v >> (w.rec_bits + w.dup_bits)) & w.trail_mask);
    const int stored = w.key_len - dup - trail;
    const int copied = std::min(known, dup + stored);
    if (dup < copied) std::memcpy(key + dup, copy_ + pos, static_cast<size_t>(copied - dup));
    if (copied < known)
      std::memset(key + std::max(copied, dup), static_cast<unsigned char>(w.fill),
                  static_cast<size_t>(known - std::max(copied, dup)));
    known = std::min(known, dup);
    pos += static_cast<uint32_t>(stored);
  }
}

// Most steps of a walk: under a hold (or the table lock, or in exclusive
// use) a session would check nothing, nothing changed since the last move,
// and the next entry is in the same leaf, held decoded or in the copy of
// its stored page (taken at the first step there, from the page cache, for
// a place known in it). Anything else (an entry past the leaf, a page not
// cached, counts that cannot be a key's) goes the way that opens a
// session, finds the place again and reports damage.
bool Cursor::step_cached() {
  NodeStore& st = tag_->store();
  if (generation_ != st.generation() || !st.reads_current() || !tag_->current()) return false;
  if (!pos_ || !copied()) {
    // A page cached is not held decoded: the stored way is tried first.
    const RawPage* page = pos_ ? st.cached_page(leaf_) : nullptr;
    if (!page) {
      const TreeShape& shape = tag_->tree().shape();
      Node* n = st.held(leaf_);
      if (!n || n->key_len != shape.key_len || n->fill != shape.fill || index_ + 1 >= n->count)
        return false;
      heading(1);
      return settle(true, {n, index_ + 1}, State::AfterEnd);
    }
    if (!copy_leaf(*page)) return false;
  }
  if (!step_in_copy()) return false;
  heading(1);
  return true;
}

bool Cursor::seek(std::string_view key, uint32_t recno) {
  heading(0);
  TagSession s(*tag_, false, "SEEK");
  Tree::Pos p;
  if (!s.ok()) return settle(false, p, {});
  return settle(tag_->tree().seek_entry(tag_->fit(key), recno, p), p, State::AfterEnd);
}

bool Cursor::step_on() {
  if (state_ == State::BeforeStart) return first();
  if (state_ != State::On) return false;
  TagSession s(*tag_, false, "SKIP");
  Tree::Pos p;
  bool exact = false;
  heading(1);
  if (!s.ok()) return settle(false, p, {});
  // Nothing changed since the last move and the next entry is in the same
  // leaf: most steps of a walk, taken without finding the place again.
  NodeStore& st = tag_->store();
  if (generation_ == st.generation()) {
    const TreeShape& shape = tag_->tree().shape();
    Node* n = st.held(leaf_);
    // A leaf a seek found where it is stored is walked there: a page of a
    // list landing at a new place in a big index steps through a few dozen
    // of its entries, where decoding the whole leaf cost more than the walk
    // (and a page's walk is seldom in that leaf again).
    if (!n) {
      // In the copy when it is of this leaf as it is; else of its stored
      // page, from where a seek put the cursor or found by reading the
      // entries before it.
      bool in_copy = copied();
      if (!in_copy)
        if (RawPage* page = st.stored_page(leaf_)) in_copy = copy_leaf(*page);
      if (in_copy && (pos_ || key_place(copy_, walk_, index_, pos_))) {
        if (step_in_copy()) return true;
        // Off the leaf's last entry: the next leaf need not be decoded
        // for it, nor this one.
        if (index_ + 1 == walk_.count)
          if (const int r = cross_right(store::get_le32(reinterpret_cast<const char*>(copy_ + 8)));
              r >= 0)
            return r > 0;
      }
    }
    // Held decoded as this tag's: taken as it is; else the store decodes or reports it.
    if (!n || n->key_len != shape.key_len || n->fill != shape.fill) n = st.node(leaf_, shape);
    if (!n) return settle(false, p, {});
    if (index_ + 1 < n->count) return settle(true, {n, index_ + 1}, State::AfterEnd);
    if (index_ + 1 == n->count)
      if (const int r = cross_right(n->right); r >= 0) return r > 0;
  }
  if (!restore(p, exact)) return settle(false, p, {});
  const bool ok = !exact || tag_->tree().next(p, crossings_);
  return settle(ok, p, State::AfterEnd);
}

int Cursor::cross_right(uint32_t right) {
  if (right == kNone) {
    error_ = false;
    ahead_ = 0;
    state_ = State::AfterEnd;
    return 0;
  }
  NodeStore& st = tag_->store();
  const Tree& tree = tag_->tree();
  const TreeShape& shape = tree.shape();
  const auto len = static_cast<size_t>(shape.key_len);
  if (key_.size() != len || crossings_ + 1 > st.end_of_file() / kPageSize) return -1;
  if (key_late_) catch_up_key();
  const auto* from = reinterpret_cast<const uint8_t*>(key_.data());
  if (Node* n = st.held(right)) {
    if (!n->leaf() || n->left != leaf_ || n->count == 0 || n->key_len != shape.key_len ||
        n->fill != shape.fill || tree.compare_keys(from, n->key(0, shape.key_len), len) > 0)
      return -1;
    ++crossings_;
    settle(true, {n, 0}, State::AfterEnd);
    return 1;
  }
  const RawPage* page = st.stored_page(right);
  LeafWalk walk;
  if (!page || !walk.read(page->bytes, shape) || walk.count == 0 ||
      store::get_le32(reinterpret_cast<const char*>(page->bytes + 4)) != leaf_)
    return -1;
  uint8_t key[kMaxKeyLength];
  uint32_t pos = 0, rec = 0, ahead = 0;
  if (!first_in_page(page->bytes, walk, pos, key, rec, ahead) ||
      tree.compare_keys(from, key, len) > 0)
    return -1;
  ++crossings_;
  std::memcpy(key_.data(), key, len);
  rec_ = rec;
  ahead_ = ahead;
  leaf_ = right;
  index_ = 0;
  error_ = false;
  state_ = State::On;
  generation_ = st.generation();
  pos_ = pos;
  std::memcpy(copy_, page->bytes, kPageSize);
  std::memset(copy_ + kPageSize, 0, sizeof copy_ - kPageSize);
  walk_ = walk;
  copy_leaf_ = right;
  copy_generation_ = generation_;
  return 1;
}

bool Cursor::prev() {
  if (state_ == State::AfterEnd) return last();
  if (state_ != State::On) return false;
  TagSession s(*tag_, false, "SKIP");
  Tree::Pos p;
  bool exact = false;
  heading(-1);
  if (!s.ok() || !restore(p, exact)) return settle(false, p, {});
  if (!p.leaf) return last();
  return settle(tag_->tree().prev(p, crossings_), p, State::BeforeStart);
}

}  // namespace qel::cdx
