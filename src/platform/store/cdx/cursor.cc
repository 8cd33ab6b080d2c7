// Cursor moves. Between moves the cursor keeps its entry's key and record
// number; when the file changed meanwhile (here or in another process) it
// finds its place again by them, so a removed entry is stepped over.
// Leaves crossed are counted over the steps of one walk in one direction
// (the tree bounds them by the pages of the file), so that sibling links in
// a ring stop a SKIP loop as damage instead of going round for ever.
#include <cstring>

#include "platform/store/cdx/stored_leaf.h"
#include "platform/store/cdx/tag.h"

namespace qel::cdx {

namespace {

constexpr uint32_t kAhead = LeafWalk::kAhead;  // about the time a record's first touch takes

// Where walks stand in leaves seen where they are stored: a page as it is
// at one generation of its file, an entry of it and where that entry's key
// bytes lie. A few are kept, per thread, for the walks that take turns (a
// grid's order and the tables its columns step through); a place not kept
// is found again by reading the entries before it.
struct PagePlace {
  const NodeStore* store = nullptr;
  uint64_t generation = 0;
  uint32_t leaf = 0, index = 0, pos = 0;
  LeafWalk walk;
};
struct PagePlaces {
  static constexpr size_t kKept = 4;
  PagePlace at[kKept];
  size_t next = 0;
};
thread_local PagePlaces page_places;

// The place kept for entry `index` of the page; `again` tells that a walk
// stood elsewhere in the page before: a leaf landed on a second time (seeks
// into it one after another) is decoded, and every later visit is cheap.
PagePlace* place_of(const NodeStore& st, uint64_t generation, uint32_t leaf, uint32_t index,
                    bool& again) {
  again = false;
  for (PagePlace& p : page_places.at)
    if (p.store == &st && p.generation == generation && p.leaf == leaf) {
      if (p.index == index) return &p;
      again = true;
    }
  return nullptr;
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

void Cursor::heading(int direction) {
  if (heading_ != direction) crossings_ = 0;
  heading_ = direction;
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
  if (tag_->tree().seek_in_place(k, n, leaf_, index_, rec_,
                                 reinterpret_cast<uint8_t*>(key_.data()))) {
    error_ = false;
    ahead_ = 0;
    generation_ = tag_->store().generation();
    state_ = State::On;
    return true;
  }
  return settle(tag_->tree().seek_prefix(k, n, p), p, State::AfterEnd);
}

bool Cursor::seek(std::string_view key, uint32_t recno) {
  heading(0);
  TagSession s(*tag_, false, "SEEK");
  Tree::Pos p;
  if (!s.ok()) return settle(false, p, {});
  return settle(tag_->tree().seek_entry(tag_->fit(key), recno, p), p, State::AfterEnd);
}

bool Cursor::next() {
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
        PagePlace* kept = place_of(st, generation_, leaf_, index_, again);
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
            kept = &page_places.at[page_places.next];
            page_places.next = (page_places.next + 1) % PagePlaces::kKept;
            *kept = found;
          }
          kept->store = &st;
          kept->generation = generation_;
          kept->leaf = leaf_;
          kept->index = index_;
          return true;
        }
      }
    // Held decoded as this tag's: taken as it is; else the store decodes or reports it.
    if (!n || n->key_len != shape.key_len || n->fill != shape.fill) n = st.node(leaf_, shape);
    if (!n) return settle(false, p, {});
    if (index_ + 1 < n->count) return settle(true, {n, index_ + 1}, State::AfterEnd);
  }
  if (!restore(p, exact)) return settle(false, p, {});
  const bool ok = !exact || tag_->tree().next(p, crossings_);
  return settle(ok, p, State::AfterEnd);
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
