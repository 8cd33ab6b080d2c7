// One tag of an index file and cursors over it.
//
// Contract:
// - Keys are given as bytes (see key_encoding.h); shorter keys are filled with
//   the kind's fill byte, longer ones cut to the tag's key length.
// - Entries are ordered by key bytes, equal keys by record number; a
//   descending tag keeps the reverse order. Duplicates are allowed. A unique
//   tag keeps one entry per key: inserting a key it has already is a no-op.
// - The file does not record the key kind; a tag read from a file is taken
//   as Character until set_kind() says otherwise (the table layer knows it
//   from the key expression).
// - Every operation works on the file as it is now: changes made by other
//   processes are seen (see node_store.h), and a tag dropped and made again
//   by another process is found again by its name.
// - Failures return false and report to the file's ErrorSink (index_errors.h).
// - Tag objects belong to their file and stay valid as long as it lives; a
//   dropped tag stays as an object whose operations fail with 1683.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/cdx/key_encoding.h"
#include "platform/store/cdx/node_store.h"
#include "platform/store/cdx/stored_leaf.h"
#include "platform/store/cdx/tree.h"

namespace qel::cdx {

struct TagSpec {
  std::string name;      // at most 10 characters; kept upper case
  std::string key_expr;  // UTF-8; stored in the file's code page
  std::string for_expr;  // "" = no FOR clause
  KeyKind kind = KeyKind::Character;
  int key_len = 0;  // Character: the key's length; others: 0 = the kind's own
  bool descending = false;
  bool unique = false;
};

struct TagInfo : TagSpec {
  uint32_t header = 0;  // offset of the tag header in the file
  uint8_t options = 0;  // option byte as stored
};

class Tag;

// What owns the tag: finds it again after another process changed the file.
class TagOwner {
 public:
  virtual ~TagOwner() = default;
  virtual bool revalidate(Tag& t) = 0;
};

class Cursor {
 public:
  explicit Cursor(Tag& t) : tag_(&t) {}

  // Each returns true when the cursor is on an entry afterwards.
  bool first();
  bool last();
  // First entry whose leading key bytes are >= `key` (its length decides how
  // many bytes count), in tag order; the caller compares for exact or prefix hits.
  bool seek(std::string_view key);
  // First entry >= (key, recno) in tag order.
  bool seek(std::string_view key, uint32_t recno);
  // From past the end, prev() goes to the last entry.
  bool next() { return (state_ == State::On && step_cached()) || step_on(); }
  bool prev();

  bool valid() const { return state_ == State::On; }
  bool error() const { return error_; }  // the last move found damage
  std::string_view key() const {
    if (key_late_) catch_up_key();
    return key_;
  }
  uint32_t recno() const { return rec_; }
  // The record a few entries on in the direction of the walk, in the same
  // leaf; 0 when there is none. A walk asks memory for it ahead of time.
  uint32_t ahead() const { return ahead_; }

 private:
  enum class State { None, On, AfterEnd, BeforeStart };
  bool settle(bool ok, const Tree::Pos& p, State off_end);
  // next() within the leaf from what is cached alone, with no session;
  // false when that cannot answer (the slow way then does).
  bool step_cached();
  // next() the way that opens a session.
  bool step_on();
  // The leaf's stored page taken as the cursor's copy, for the generation
  // the cursor's place is of; false when it is no sound leaf.
  bool copy_leaf(const RawPage& page);
  bool copied() const { return copy_leaf_ == leaf_ && copy_generation_ == generation_; }
  // On to the next entry of the copy, its key left to catch_up_key().
  bool step_in_copy();
  uint64_t copied_entry(uint32_t i) const;
  // The key of the entry the cursor stands on, put together from the
  // entries of the copy passed since the key was last whole.
  void catch_up_key() const;
  bool restore(Tree::Pos& p, bool& exact);
  // 1 forward, -1 back, 0 a new start: a change of heading starts a new count.
  void heading(int direction) {
    if (heading_ != direction) crossings_ = 0;
    heading_ = direction;
  }
  // From the leaf's last entry onto the first of its right sibling at
  // `right`, with the checks Tree::cross makes; 1 on it, 0 past the end,
  // -1 when the decoded way must answer (it reports any damage).
  int cross_right(uint32_t right);

  Tag* tag_;
  State state_ = State::None;
  bool error_ = false;
  // Steps within a copied leaf leave the key as it was, that of entry
  // key_at_: most walks never ask for it.
  mutable bool key_late_ = false;
  mutable std::string key_;
  mutable uint32_t key_at_ = 0;
  uint32_t rec_ = 0;
  uint32_t ahead_ = 0;
  uint32_t leaf_ = 0;
  uint32_t index_ = 0;
  uint64_t generation_ = 0;
  uint64_t crossings_ = 0;  // leaves crossed since the walk began
  int heading_ = 0;
  uint32_t pos_ = 0;  // where entry index_'s key bytes lie in its stored page; 0: not known
  // The stored leaf the cursor walks in, as it was at copy_generation_: a
  // place of its own, kept whatever the caches do meanwhile.
  uint32_t copy_leaf_ = 0;  // 0: none
  uint64_t copy_generation_ = 0;
  LeafWalk walk_;
  uint8_t copy_[kPageSize + 8];
};

class Tag {
 public:
  Tag(NodeStore& st, TagOwner* owner, TagInfo info);

  const TagInfo& info() const { return info_; }
  const std::string& name() const { return info_.name; }
  int key_len() const { return info_.key_len; }
  bool dropped() const { return dropped_; }
  // Nothing enter() would have to find again or report: the tag is not
  // dropped and no change from outside came since it was last looked up.
  bool current() const { return !dropped_ && outside_seen_ == st_.outside_changes(); }

  // False (114) when the tag's key length cannot hold keys of that kind.
  bool set_kind(KeyKind kind);

  bool insert(std::string_view key, uint32_t recno);
  // An entry that is not there: 114 (the index does not fit the table),
  // except in a unique tag, which may lack it.
  bool remove(std::string_view key, uint32_t recno);
  bool replace(std::string_view old_key, std::string_view new_key, uint32_t recno);
  bool count(uint64_t& n);

  Cursor cursor() { return Cursor(*this); }

  // For the owner: rebind after the file changed (the bound kind stays unless
  // `with_kind`), or mark dropped.
  void rebind(const TagInfo& info, bool with_kind = false);
  void mark_dropped() { dropped_ = true; }
  Tree& tree() { return tree_; }
  NodeStore& store() { return st_; }
  // Opens a session after checking the tag still exists; false (reported) otherwise.
  bool enter(bool write, const char* op);
  const uint8_t* fit(std::string_view key);  // key cut/filled into a scratch buffer

 private:
  NodeStore& st_;
  TagOwner* owner_;
  TagInfo info_;
  Tree tree_;
  bool dropped_ = false;
  uint64_t outside_seen_ = 0;
  std::string scratch_;
};

// A session on the tag's file for the length of a scope, entered through the tag.
class TagSession {
 public:
  TagSession(Tag& t, bool write, const char* op) : st_(t.store()), ok_(t.enter(write, op)) {}
  ~TagSession() {
    if (ok_) st_.end();
  }
  TagSession(const TagSession&) = delete;
  TagSession& operator=(const TagSession&) = delete;
  bool ok() const { return ok_; }

 private:
  NodeStore& st_;
  bool ok_;
};

}  // namespace qel::cdx
