// Cursor moves. Between moves the cursor keeps its entry's key and record
// number; when the file changed meanwhile (here or in another process) it
// finds its place again by them, so a removed entry is stepped over.
// Leaves crossed are counted over the steps of one walk in one direction
// (the tree bounds them by the pages of the file), so that sibling links in
// a ring stop a SKIP loop as damage instead of going round for ever.
#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/stored_leaf.h"
#include "platform/store/cdx/tag.h"

namespace qel::cdx {

namespace {

constexpr uint32_t kAhead = LeafWalk::kAhead;  // about the time a record's first touch takes

// Where walks stand in leaves seen where they are stored: a page as it is
// at one generation of its file and one version of its bytes in the page
// cache, an entry of it and where that entry's key bytes lie. A few are
// kept, per thread, for the walks that take turns (a grid's order and the
// tables its columns step through); a place not kept is found again by
// reading the entries before it.
struct PagePlace {
  const NodeStore* store = nullptr;
  uint64_t generation = 0, version = 0;
  uint32_t leaf = 0, index = 0, pos = 0;
  LeafWalk walk;
};
struct PagePlaces {
  static constexpr uint32_t kKept = 4;
  PagePlace at[kKept];
  uint32_t next = 0;
};
thread_local PagePlaces page_places;

bool is_place(const PagePlace& p, const NodeStore& st, uint64_t generation, const RawPage& page,
              uint32_t leaf) {
  return p.store == &st && p.generation == generation && p.version == page.version &&
         p.leaf == leaf;
}

// The place kept for entry `index` of the page; `again` tells that a walk
// stood elsewhere in the page before: a leaf landed on a second time (seeks
// into it one after another) is decoded, and every later visit is cheap.
PagePlace* place_of(const NodeStore& st, uint64_t generation, const RawPage& page, uint32_t leaf,
                    uint32_t index, bool& again) {
  again = false;
  for (PagePlace& p : page_places.at)
    if (is_place(p, st, generation, page, leaf)) {
      if (p.index == index) return &p;
      again = true;
    }
  return nullptr;
}

// A slot for a new place: the oldest one goes.
uint32_t take_place() {
  const uint32_t at = page_places.next;
  page_places.next = (at + 1) % PagePlaces::kKept;
  return at;
}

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
  uint32_t pos = 0;
  if (tag_->tree().seek_in_place(k, n, leaf_, index_, rec_,
                                 reinterpret_cast<uint8_t*>(key_.data()), pos)) {
    error_ = false;
    ahead_ = 0;
    generation_ = tag_->store().generation();
    state_ = State::On;
    if (pos) keep_seek_place(pos);
    return true;
  }
  return settle(tag_->tree().seek_prefix(k, n, p), p, State::AfterEnd);
}

// The walk on from a seek starts where the seek stopped, instead of reading
// the leaf's entries up to there again.
void Cursor::keep_seek_place(uint32_t pos) {
  NodeStore& st = tag_->store();
  const RawPage* page = st.cached_page(leaf_);
  LeafWalk walk;
  if (!page || !walk.read(page->bytes, tag_->tree().shape()) || index_ >= walk.count) return;
  place_ = take_place();
  page_places.at[place_] = {&st, generation_, page->version, leaf_, index_, pos, walk};
}

// Most steps of a walk: under a hold (or the table lock, or in exclusive
// use) a session would check nothing, nothing changed since the last move,
// and the next entry is in the same leaf, held decoded or at the place the
// last step or seek kept in its stored page. Anything else (an entry past
// the leaf, a page not cached, counts that cannot be a key's) goes the way
// that opens a session, finds the place again and reports damage.
bool Cursor::step_cached() {
  NodeStore& st = tag_->store();
  if (generation_ != st.generation() || !st.reads_current() || !tag_->current()) return false;
  const TreeShape& shape = tag_->tree().shape();
  // A page cached is not held decoded: the stored way is tried first.
  const RawPage* page = place_ < PagePlaces::kKept ? st.cached_page(leaf_) : nullptr;
  if (!page) {
    Node* n = st.held(leaf_);
    if (!n || n->key_len != shape.key_len || n->fill != shape.fill || index_ + 1 >= n->count)
      return false;
    heading(1);
    return settle(true, {n, index_ + 1}, State::AfterEnd);
  }
  PagePlace& kept = page_places.at[place_];
  if (key_.size() != static_cast<size_t>(shape.key_len) ||
      !is_place(kept, st, generation_, *page, leaf_) || kept.index != index_)
    return false;
  uint32_t rec = 0, ahead = 0;
  if (!next_in_page(page->bytes, kept.walk, index_, kept.pos,
                    reinterpret_cast<uint8_t*>(key_.data()), rec, ahead))
    return false;
  heading(1);
  kept.index = ++index_;
  rec_ = rec;
  ahead_ = ahead;
  error_ = false;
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
    if (!n)
      if (RawPage* page = st.stored_page(leaf_)) {
        bool again = false;
        PagePlace* kept = place_of(st, generation_, *page, leaf_, index_, again);
        PagePlace found;
        if (!kept && !again && found.walk.read(page->bytes, shape) &&
            key_place(page->bytes, found.walk, index_, found.pos))
          kept = &found;
        uint32_t rec = 0, ahead = 0;
        if (kept && key_.size() == static_cast<size_t>(tag_->key_len()) &&
            next_in_page(page->bytes, kept->walk, index_, kept->pos,
                         reinterpret_cast<uint8_t*>(key_.data()), rec, ahead)) {
          ++index_;
          rec_ = rec;
          ahead_ = ahead;
          error_ = false;
          state_ = State::On;
          if (kept == &found) {
            place_ = take_place();
            kept = &page_places.at[place_];
            *kept = found;
          } else {
            place_ = static_cast<uint32_t>(kept - page_places.at);
          }
          kept->store = &st;
          kept->generation = generation_;
          kept->version = page->version;
          kept->leaf = leaf_;
          kept->index = index_;
          return true;
        }
        // Off the leaf's last entry: the next leaf need not be decoded
        // for it, nor this one.
        if (kept && index_ + 1 == kept->walk.count)
          if (const int r = cross_right(store::get_le32(reinterpret_cast<const char*>(page->bytes + 8)));
              r >= 0)
            return r > 0;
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
  place_ = take_place();
  page_places.at[place_] = {&st, generation_, page->version, leaf_, 0, pos, walk};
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
