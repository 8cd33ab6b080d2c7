// The pages of one index file (.cdx or .idx): a cache of decoded nodes, behind
// it a larger cache of nodes kept as stored pages, the tag headers, the file's
// free-page list, its change counter and its lock.
//
// Contract:
// - Work happens in sessions (nestable; the outermost one counts). In shared
//   mode a session takes the index lock (shared to read, exclusive to write),
//   then compares the file header's free-list pointer and change counter and
//   the file size with what this handle saw last; when another handle changed
//   the file, every cached node and header is dropped and read again.
// - Changes stay in the cache until the outermost write session ends; then
//   every changed node, header and freed page is written, the change counter
//   is raised, and only then the lock is released. In exclusive mode nothing
//   is locked and changes are written by flush(), at close, or as their
//   pages leave a full page cache (only those pages).
// - While the table's file lock is held (set_table_locked), no other station
//   can change the index: the first session after it is taken checks as
//   above, later ones trust the cache. Reads then take no lock; writes still
//   lock, write their changes and raise the counter before unlocking.
// - While writes are held back too (defer_writes, under the table lock,
//   with every change it covers in the table's change journal), a write
//   session takes no lock and writes nothing: the changed pages wait in the
//   caches and go out once, journaled as a session's are, when the hold
//   ends, before the table lock is let go. Other stations meanwhile read the
//   tree as it was before.
// - While reads are held (hold_reads), the first read session takes the
//   shared lock and checks as above, and keeps the lock until the hold ends;
//   later read sessions trust the cache. A write session lets the held lock
//   go first (so two holders never wait on each other to upgrade) and reads
//   lock again afterwards. A screenful of a grid is read this way: one check
//   of the file, not one per seek.
// - In shared mode the writes of a session are first kept in the index's
//   page journal (page_journal.h) in one write; whoever takes the lock next
//   after a writer died among them writes them again, so no kill leaves a
//   tree half written.
// - Operations load every node they may need before they change any, so an
//   operation that finds damage fails without having changed anything.
// - Pages come from the free list (next pointer in the first 4 bytes of a free
//   page, the rest zero) or from the end of the file; tag headers always from
//   the end, so that header offsets grow in creation order.
// - Node pointers stay valid until the outermost session ends.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/error.h"
#include "platform/store/cdx/cdx_node.h"
#include "platform/store/cdx/node_table.h"
#include "platform/store/cdx/page_cache.h"
#include "platform/store/cdx/page_file.h"
#include "platform/store/cdx/page_journal.h"
#include "platform/store/cdx/tag_header.h"

namespace qel::cdx {

// The caches may take cache_nodes * kNodeCharge + cache_pages * kPageSize
// bytes. Decoded nodes are counted at the memory they take, so more of them
// fit in their share when they are small, and stored pages fill what the
// held nodes leave of it.
inline constexpr size_t kNodeCharge = 2048;

struct StoreOptions {
  bool exclusive = false;
  bool read_only = false;
  size_t cache_nodes = 16384;   // room for decoded nodes, kNodeCharge each (32 MB)
  size_t cache_pages = 131072;  // further nodes kept as stored pages (64 MB)
  // Pages outside the caches are read from a shared mapping of the file
  // where its file system allows, and written into it by a writable handle
  // (shared too: under the index lock, the journal's record first, as a
  // write to the file would go).
  bool map_pages = true;
};

class NodeStore {
 public:
  NodeStore(std::filesystem::path path, ErrorSink& errors, StoreOptions opts);
  ~NodeStore();
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  // Opens the file, or creates it empty; false (reported) on failure.
  bool open();
  bool create();

  const std::filesystem::path& path() const { return path_; }
  ErrorSink& errors() { return errors_; }
  const StoreOptions& options() const { return opts_; }
  bool pages_mapped() const { return file_.maps(); }

  // A write session inside a read session turns the lock exclusive.
  // Inline: a session inside one that covers it (each tag's insert inside
  // the record's) only counts.
  bool begin(bool write, const char* op) {
    if (depth_ > 0 && (write_ || !write)) return ++depth_, true;
    return begin_session(write, op);
  }
  void end() {
    if (depth_ > 1) return void(--depth_);
    end_session();
  }
  bool in_session() const { return depth_ > 0; }
  // A read session begun now would trust the cache as it is, with no lock
  // taken and no check of the file: inside a session, under a hold of
  // reads that has checked, under the table lock once checked, or in
  // exclusive use once read. A step may then read what is cached without
  // a session.
  bool reads_current() const {
    if (depth_ > 0) return true;
    if (opts_.exclusive) return seen_valid_;
    if (table_locked_) return checked_under_lock_ && !held_lock_;
    return hold_ && held_lock_;
  }
  bool writing() const { return depth_ > 0 && write_; }
  // Told by the table layer when its whole-table lock is taken or let go.
  void set_table_locked(bool held);
  // Starts or ends a hold of reads (see above); ending it unlocks.
  void hold_reads(bool on);
  // Starts (only under the table lock) or ends a hold of writes; ending it
  // writes what waits. False when that could not be written (reported).
  bool defer_writes(bool on);
  bool deferring() const { return defer_; }
  // Marks the session damaged and reports `number` (2091 unless said).
  bool fail(int number = err::kTableDamaged);
  bool failed() const { return failed_; }
  // While quiet, damage is noted but not reported (dropping a damaged tag).
  void set_quiet(bool q) { quiet_ = q; }

  Node* node(uint32_t offset, const TreeShape& s);
  // The node if it is held decoded (null otherwise); nothing is read.
  Node* held(uint32_t offset) {
    Node* n = offset % kPageSize == 0 ? nodes_.find(offset) : nullptr;
    if (n) n->used = ++tick_;
    return n;
  }
  // The stored page of a node that is not held decoded, read into the page
  // cache when needed; null when it is decoded or cannot be read. Valid until
  // the next node() or new_node() call; a change in it needs touch_page().
  RawPage* stored_page(uint32_t offset);
  void touch_page(RawPage& p);
  // The stored page if it is in the page cache; nothing is read.
  RawPage* cached_page(uint32_t offset) {
    RawPage* p = offset % kPageSize == 0 ? pages_.find(offset) : nullptr;
    if (p) p->used = ++tick_;
    return p;
  }
  Node* new_node(const TreeShape& s, uint16_t attr);
  void free_node(Node* n);
  void touch(Node* n);
  // The page a node was last written as, while nothing has changed the node
  // since but a change made to the page too (then touch_patched() instead of
  // touch()); null otherwise. A node written again from its kept page is
  // not encoded again. Kept for the last few nodes written only.
  uint8_t* image(Node* n);
  void touch_patched(Node* n);

  TagHeader* header(uint32_t offset);
  // The header if it is cached; nothing is read or reported.
  const TagHeader* header_if_read(uint32_t offset) const {
    auto it = headers_.find(offset);
    return it == headers_.end() ? nullptr : &it->second.h;
  }
  void touch_header(uint32_t offset);
  uint32_t new_header();  // two pages at the end of the file
  void free_pages(uint32_t offset, uint32_t pages);

  // Contiguous pages at the end for a tree written in one pass.
  uint32_t reserve_pages(uint32_t n);
  bool write_raw(uint32_t offset, const uint8_t* data, size_t n);

  // Changes whenever cached contents may differ from what a cursor saw.
  uint64_t generation() const { return generation_; }
  // Counts the times another handle's change made this one drop its cache.
  uint64_t outside_changes() const { return outside_changes_; }
  // Writes what is pending (exclusive mode) and forgets every cached node,
  // as when nodes must be decoded with another shape.
  bool forget_nodes();
  uint64_t end_of_file() const { return end_; }

  bool flush();  // exclusive mode: write what changed
  bool sync();
  // Empties the file (header page and root leaf written by the caller).
  bool reset();

 private:
  bool begin_session(bool write, const char* op);
  void end_session();
  bool refresh();
  bool trusted() const { return table_locked_ && checked_under_lock_; }
  bool write_changes();
  bool write_nodes(std::vector<Node*>& nodes);
  bool write_pages();
  bool write_page_list(std::vector<uint32_t>& offs);
  // A write of a session: into the journal's record while one is being
  // built, else to the file.
  bool put(uint64_t off, const void* data, size_t n);
  // Writes again what a writer that died left in the journal; under the
  // exclusive lock, with `now` the header bytes 4..11 read.
  bool replay(const uint8_t now[8]);
  bool read_state(uint64_t& size, uint8_t b[12]);
  void demote(Node& n);
  void drop_cache();
  void trim();
  Node* take_spare();
  void recycle(std::unique_ptr<Node> n);
  bool read_free_next(uint32_t page, uint32_t& next);
  uint32_t alloc_page();
  bool check_offset(uint32_t off, uint32_t len) const;

  std::filesystem::path path_;
  ErrorSink& errors_;
  StoreOptions opts_;
  PageFile file_;
  std::unique_ptr<PageJournal> journal_;  // shared and writable only
  bool journaling_ = false;               // put() adds to the journal's record
  const char* op_ = "";
  int depth_ = 0;
  bool write_ = false;
  bool locked_ = false;
  bool failed_ = false;
  bool quiet_ = false;
  bool changed_ = false;  // something to write (and a counter to raise)
  bool seen_valid_ = false;
  bool table_locked_ = false;
  bool checked_under_lock_ = false;  // refreshed once since the table lock was taken
  bool hold_ = false;                // reads are held
  bool defer_ = false;               // writes are held back
  bool held_lock_ = false;           // the shared lock the hold took
  uint8_t seen_[8] = {};
  uint64_t seen_size_ = 0;
  uint64_t end_ = 0;  // logical end of file, page aligned
  uint64_t generation_ = 1;
  uint64_t outside_changes_ = 0;
  uint64_t tick_ = 0;
  NodeTable nodes_;
  PageCache pages_;
  std::vector<uint32_t> dirty_pages_;  // offsets of pages marked dirty (some may be gone since)
  // Buffers of the writes, kept so that a session allocates nothing.
  std::vector<Node*> write_list_;
  std::vector<uint32_t> offs_;
  std::vector<uint8_t> run_;
  std::vector<uint32_t> dirty_;  // offsets of nodes marked dirty (some may be gone since)
  std::vector<std::unique_ptr<Node>> spare_;
  // The pages of the nodes written last, each with the node it is of.
  struct Image {
    const Node* owner = nullptr;
    uint8_t bytes[kPageSize];
  };
  static constexpr size_t kImages = 64;
  std::vector<std::unique_ptr<Image>> images_;
  size_t image_next_ = 0;
  // A kept page for `n` (written by the caller).
  uint8_t* take_image(Node* n);
  // The page of `n` as it is now: its kept one, else encoded now and kept.
  const uint8_t* page_of(Node* n, bool& ok);
  struct CachedHeader {
    TagHeader h;
    bool dirty = false;
  };
  std::unordered_map<uint32_t, CachedHeader> headers_;
  std::unordered_map<uint32_t, uint32_t> freed_;  // page -> next, written at the end
};

// A session for the length of a scope.
class Session {
 public:
  Session(NodeStore& s, bool write, const char* op) : s_(s), ok_(s.begin(write, op)) {}
  ~Session() {
    if (ok_) s_.end();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  bool ok() const { return ok_; }

 private:
  NodeStore& s_;
  bool ok_;
};

}  // namespace qel::cdx
