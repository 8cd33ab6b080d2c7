#include "platform/store/cdx/node_store.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/index_errors.h"
#include "platform/store/cdx/node_codec.h"

namespace qel::cdx {

namespace {

uint64_t page_up(uint64_t n) {
  return (n + kPageSize - 1) / kPageSize * kPageSize;
}

constexpr size_t kMaxSpare = 4096;

}  // namespace

namespace {
// Each store's generations start in a range of their own: what is kept by
// a store's address and generation (a walk's place in a page) never matches
// a store made later where a closed one was.
std::atomic<uint64_t> g_generation_ranges{1};
}  // namespace

NodeStore::NodeStore(std::filesystem::path path, ErrorSink& errors, StoreOptions opts)
    : path_(std::move(path)), errors_(errors), opts_(opts) {
  generation_ = g_generation_ranges.fetch_add(1, std::memory_order_relaxed) << 32;
}

NodeStore::~NodeStore() {
  if (opts_.exclusive && changed_ && file_.is_open()) write_changes();
}

bool NodeStore::open() {
  switch (file_.open(path_, !opts_.read_only)) {
    case PageFile::OpenResult::Ok:
      break;
    case PageFile::OpenResult::Missing:
      return report(errors_, err::kFileNotFound, path_, "USE");
    case PageFile::OpenResult::Denied:
      return report(errors_, err::kAccessDenied, path_, "USE");
    default:
      return report(errors_, err::kReadError, path_, "USE");
  }
  if (!opts_.read_only) journal_ = std::make_unique<PageJournal>(path_);
  // Opened alone, a shared writer's half-written session is put right first.
  if (journal_ && opts_.exclusive) {
    uint64_t size = 0;
    uint8_t b[12] = {};
    if (read_state(size, b)) replay(b + 4);
  }
  if (opts_.exclusive) journal_.reset();
  if (journal_) journal_->watch();
  end_ = page_up(file_.size());
  if (opts_.map_pages) file_.use_mapping(true);
  return true;
}

bool NodeStore::create() {
  if (!file_.create(path_)) return report(errors_, err::kCannotCreate, path_, "INDEX");
  PageJournal::clear(path_);  // of a file no longer there
  if (!opts_.exclusive && !opts_.read_only) {
    journal_ = std::make_unique<PageJournal>(path_);
    journal_->watch();
  }
  end_ = 0;
  if (opts_.map_pages) file_.use_mapping(true);
  return true;
}

bool NodeStore::read_state(uint64_t& size, uint8_t b[12]) {
  size = file_.size();
  return size >= kHeaderSize && file_.read_at(0, b, 12);
}

bool NodeStore::replay(const uint8_t now[8]) {
  if (!journal_ || !journal_->load_pending(now)) return false;
  bool ok = true;
  journal_->each([&](uint64_t off, const uint8_t* data, size_t n) {
    if (!file_.write_at(off, data, n)) ok = false;
  });
  if (ok) journal_->done();
  if (!ok) report(errors_, err::kWriteError, path_, op_);
  return ok;
}

bool NodeStore::put(uint64_t off, const void* data, size_t n) {
  if (journaling_) {
    journal_->add(off, data, n);
    return true;
  }
  return file_.write_at(off, data, n);
}

bool NodeStore::fail(int number) {
  failed_ = true;
  if (quiet_) return false;
  return report(errors_, number, path_, op_);
}

bool NodeStore::begin_session(bool write, const char* op) {
  if (write && (opts_.read_only || !file_.writable()))
    return report(errors_, err::kReadOnly, path_, op);
  if (depth_ > 0) {
    if (write && !write_) {
      if (!opts_.exclusive && !defer_ && !file_.lock(true))
        return report(errors_, err::kTableLocked, path_, op);
      locked_ = locked_ || (!opts_.exclusive && !defer_);
      write_ = true;
    }
    ++depth_;
    return true;
  }
  op_ = op;
  failed_ = false;
  write_ = write;
  if (hold_ && !write && !opts_.exclusive && !table_locked_) {
    if (!held_lock_) {
      if (!file_.lock(false)) return report(errors_, err::kTableLocked, path_, op);
      if (!refresh()) {
        file_.unlock();
        return false;
      }
      held_lock_ = true;
    }
    depth_ = 1;
    return true;
  }
  if (held_lock_) {  // a write, or the table lock taken meanwhile: the hold lets go
    file_.unlock();
    held_lock_ = false;
  }
  const bool trust = trusted();
  // Readers elsewhere must never see a half-written tree: writes always
  // lock, but for held back ones, which write nothing now.
  if (!opts_.exclusive && ((write && !defer_) || !trust)) {
    if (!file_.lock(write)) return report(errors_, err::kTableLocked, path_, op);
    locked_ = true;
  }
  if (!trust && !refresh()) {
    if (locked_) file_.unlock();
    locked_ = false;
    return false;
  }
  if (table_locked_) checked_under_lock_ = true;
  depth_ = 1;
  return true;
}

void NodeStore::set_table_locked(bool held) {
  if (!held) defer_writes(false);  // the table lock's holder says so first
  table_locked_ = held && !opts_.exclusive;
  checked_under_lock_ = false;
}

bool NodeStore::defer_writes(bool on) {
  if (on) {
    defer_ = table_locked_ && journal_ != nullptr;
    return true;
  }
  if (!defer_) return true;
  defer_ = false;
  if (!changed_ || depth_ > 0) return true;
  // The changed leaves go back to their pages, written from there: the next
  // hold's inserts go into them in place, known as ours, and none is
  // encoded again to be written. Interior nodes, read at every descent,
  // stay decoded.
  for (uint32_t off : dirty_)
    if (Node* n = nodes_.find(off); n && n->dirty && n->leaf()) demote(*n);
  if (!file_.lock(true)) return report(errors_, err::kTableLocked, path_, op_);
  const bool ok = write_changes();
  file_.unlock();
  trim();
  return ok;
}

void NodeStore::end_session() {
  if (depth_ == 0 || --depth_ > 0) return;
  if (write_ && !opts_.exclusive && changed_ && !defer_) write_changes();
  trim();
  if (locked_) {
    file_.unlock();  // also whatever a hold had taken below the upgrade
    held_lock_ = false;
  }
  locked_ = false;
  write_ = false;
}

void NodeStore::hold_reads(bool on) {
  hold_ = on && !opts_.exclusive;
  if (hold_ || !held_lock_ || depth_ > 0) return;
  file_.unlock();
  held_lock_ = false;
}

bool NodeStore::refresh() {
  if (opts_.exclusive && seen_valid_) return true;
  uint64_t size = 0;
  uint8_t b[12] = {};
  if (!read_state(size, b) && !(size == 0 && write_))  // size 0: a file being created
    return report(errors_, err::kIndexMismatch, path_, op_);
  if (size >= kHeaderSize && journal_ && journal_->load_pending(b + 4)) {
    // A writer died among its writes: whoever holds the lock alone writes
    // them again; a reader takes that lock for it, then its own again.
    if (!write_) {
      file_.unlock();
      const bool got = file_.lock(true);
      if (got) {
        if (read_state(size, b)) replay(b + 4);
        file_.unlock();
      }
      if (!file_.lock(false)) {
        locked_ = false;
        held_lock_ = false;
        return report(errors_, err::kTableLocked, path_, op_);
      }
    } else {
      replay(b + 4);
    }
    if (!read_state(size, b)) return report(errors_, err::kIndexMismatch, path_, op_);
  }
  if (!seen_valid_ || std::memcmp(b + 4, seen_, 8) != 0 || size != seen_size_) {
    if (seen_valid_) ++outside_changes_;
    drop_cache();
    std::memcpy(seen_, b + 4, 8);
    seen_size_ = size;
    seen_valid_ = true;
    end_ = page_up(size);
  }
  return true;
}

void NodeStore::recycle(std::unique_ptr<Node> n) {
  if (n && spare_.size() < kMaxSpare) spare_.push_back(std::move(n));
}

void NodeStore::drop_cache() {
  nodes_.each([&](Node& n) { recycle(nodes_.take(n.offset)); });
  pages_.clear();
  dirty_pages_.clear();
  dirty_.clear();
  headers_.clear();
  freed_.clear();
  changed_ = false;
  ++generation_;
}

uint8_t* NodeStore::image(Node* n) {
  if (n->image == 0) return nullptr;
  Image& im = *images_[n->image - 1];
  return im.owner == n ? im.bytes : nullptr;
}

uint8_t* NodeStore::take_image(Node* n) {
  if (images_.size() < kImages) images_.push_back(std::make_unique<Image>());
  const size_t at = image_next_++ % images_.size();
  Image& im = *images_[at];
  im.owner = n;
  n->image = static_cast<uint32_t>(at + 1);
  return im.bytes;
}

const uint8_t* NodeStore::page_of(Node* n, bool& ok) {
  if (const uint8_t* kept = image(n)) {
#ifndef NDEBUG
    uint8_t check[kPageSize];
    assert(encode_node(*n, check) && std::memcmp(check, kept, kPageSize) == 0);
#endif
    return kept;
  }
  uint8_t* page = take_image(n);
  if (!encode_node(*n, page)) {
    ok = false;
    n->image = 0;
  }
  return page;
}

bool NodeStore::write_nodes(std::vector<Node*>& nodes) {
  std::sort(nodes.begin(), nodes.end(), [](Node* x, Node* y) { return x->offset < y->offset; });
  std::vector<uint8_t>& run = run_;
  bool ok = true;
  for (size_t i = 0, j; i < nodes.size(); i = j) {
    for (j = i + 1; j < nodes.size() && nodes[j]->offset == nodes[j - 1]->offset + kPageSize;) ++j;
    // A lone node goes out from its page where it is kept.
    if (j - i == 1) {
      const uint8_t* page = page_of(nodes[i], ok);
      if (!put(nodes[i]->offset, page, kPageSize)) ok = false;
      nodes[i]->dirty = false;
      continue;
    }
    run.resize((j - i) * kPageSize);
    for (size_t k = i; k < j; ++k) {
      const uint8_t* page = page_of(nodes[k], ok);
      std::memcpy(run.data() + (k - i) * kPageSize, page, kPageSize);
      nodes[k]->dirty = false;
    }
    if (!put(nodes[i]->offset, run.data(), run.size())) ok = false;
  }
  return ok;
}

bool NodeStore::write_pages() {
  std::vector<uint32_t>& offs = offs_;
  offs.clear();
  for (uint32_t off : dirty_pages_)
    if (RawPage* p = pages_.find(off); p && p->dirty) offs.push_back(off);
  dirty_pages_.clear();
  return write_page_list(offs);
}

// Writes the changed pages at `offs` (any order, repeats allowed) in runs of
// adjacent pages, and marks them clean.
bool NodeStore::write_page_list(std::vector<uint32_t>& offs) {
  std::sort(offs.begin(), offs.end());
  offs.erase(std::unique(offs.begin(), offs.end()), offs.end());
  std::vector<uint8_t>& run = run_;
  bool ok = true;
  for (size_t i = 0, j; i < offs.size(); i = j) {
    for (j = i + 1; j < offs.size() && offs[j] == offs[j - 1] + kPageSize;) ++j;
    // A lone page, or pages the mapping takes where they lie, need no run.
    if (j - i == 1 || file_.in_mapping(offs[i], (j - i) * kPageSize)) {
      for (size_t k = i; k < j; ++k) {
        RawPage* p = pages_.find(offs[k]);
        if (!put(offs[k], p->bytes, kPageSize)) ok = false;
        p->dirty = false;
      }
      continue;
    }
    run.clear();
    for (size_t k = i; k < j; ++k) {
      RawPage* p = pages_.find(offs[k]);
      run.insert(run.end(), p->bytes, p->bytes + kPageSize);
      p->dirty = false;
    }
    if (!put(offs[i], run.data(), run.size())) ok = false;
  }
  return ok;
}

void NodeStore::demote(Node& n) {
  // An unchanged node is what its page in the file holds: where that page
  // comes from the mapping, reading it again later costs less than encoding
  // it now, and the budget keeps room for pages that changed.
  if (!n.dirty && file_.read_from_mapping(n.offset, kPageSize)) {
    recycle(nodes_.take(n.offset));
    return;
  }
  RawPage& p = pages_.put(n.offset);
  if (const uint8_t* kept = image(&n)) {
    std::memcpy(p.bytes, kept, kPageSize);
  } else if (!encode_node(n, p.bytes)) {
    pages_.drop(n.offset);  // cannot happen for a node that fit; keep it decoded
    return;
  }
  p.dirty = n.dirty;
  p.ours = true;
  if (p.dirty) dirty_pages_.push_back(n.offset);
  p.used = n.used;
  recycle(nodes_.take(n.offset));
}

bool NodeStore::write_changes() {
  TagHeader* h0 = header(0);
  if (!h0) return false;
  std::vector<Node*>& dirty = write_list_;
  dirty.clear();
  for (uint32_t off : dirty_)
    if (Node* n = nodes_.find(off); n && n->dirty) {
      dirty.push_back(n);
      n->dirty = false;  // also drops repeated offsets
    }
  for (Node* n : dirty) n->dirty = true;
  dirty_.clear();
  journaling_ = journal_ != nullptr && !opts_.exclusive;
  if (journaling_) journal_->start(seen_);
  bool ok = write_nodes(dirty) && write_pages();
  for (auto [page, next] : freed_) {
    uint8_t buf[kPageSize] = {};
    store::put_le32(reinterpret_cast<char*>(buf), next);
    if (!put(page, buf, kPageSize)) ok = false;
  }
  freed_.clear();
  uint8_t hb[kHeaderSize];
  for (auto& [off, ch] : headers_) {
    if (off == 0 || !ch.dirty) continue;
    if (!encode_tag_header(ch.h, hb) || !put(off, hb, kHeaderSize)) ok = false;
    ch.dirty = false;
  }
  ++h0->counter;
  CachedHeader& c0 = headers_[0];
  if (c0.dirty) {
    if (!encode_tag_header(c0.h, hb)) ok = false;
  } else {
    // Only the root, the free list and the counter go out: the rest of the
    // header is not encoded to be left behind.
    store::put_le32(reinterpret_cast<char*>(hb), c0.h.root);
    store::put_le32(reinterpret_cast<char*>(hb + 4), c0.h.free_list);
    store::put_be32(reinterpret_cast<char*>(hb + 8), c0.h.counter);
  }
  if (!put(0, hb, c0.dirty ? kHeaderSize : 12)) ok = false;
  c0.dirty = false;
  if (journaling_) {
    // The record first, then its writes, the header's last.
    journaling_ = false;
    journal_->write();
    journal_->each([&](uint64_t off, const uint8_t* data, size_t n) {
      if (!file_.write_at(off, data, n)) ok = false;
    });
    if (ok) journal_->done();
  }
  std::memcpy(seen_, hb + 4, 8);
  // Under the lock the size was seen at the start (or trusted); only our
  // writes since can have grown it.
  seen_size_ = ok ? std::max(seen_size_, file_.end_written()) : file_.size();
  seen_valid_ = true;
  changed_ = false;
  if (!ok) return report(errors_, err::kWriteError, path_, op_);
  return true;
}

// The least recently used quarter of a cache goes when it is full: decoded
// nodes into the page cache, pages (written first if changed) out of memory.
static uint64_t cut_tick(std::vector<uint64_t>& ticks, size_t limit) {
  const size_t keep = limit - limit / 4;
  std::nth_element(ticks.begin(), ticks.end() - keep, ticks.end());
  return ticks[ticks.size() - keep];
}

void NodeStore::trim() {
  const size_t share = opts_.cache_nodes * kNodeCharge;
  if (nodes_.bytes() > share && nodes_.size() > 1) {
    // As many as fit at their average size.
    const size_t fit = std::max<size_t>(
        1, static_cast<size_t>(static_cast<double>(nodes_.size()) * share / nodes_.bytes()));
    std::vector<uint64_t> ticks;
    ticks.reserve(nodes_.size());
    nodes_.each([&](Node& n) { ticks.push_back(n.used); });
    const uint64_t cut = cut_tick(ticks, fit);
    nodes_.each([&](Node& n) {
      if (n.used < cut) demote(n);
    });
    std::erase_if(dirty_, [&](uint32_t off) {
      const Node* n = nodes_.find(off);
      return !n || !n->dirty;
    });
  }
  const size_t page_limit =
      opts_.cache_pages + (share > nodes_.bytes() ? (share - nodes_.bytes()) / kPageSize : 0);
  if (pages_.size() > page_limit) {
    std::vector<uint64_t> ticks;
    ticks.reserve(pages_.size());
    pages_.each([&](RawPage& p) { ticks.push_back(p.used); });
    const uint64_t cut = cut_tick(ticks, page_limit);
    // Only the changed pages that leave are written: the others stay
    // changed in memory until flush, close or their own turn to leave.
    std::vector<uint32_t>& leaving = offs_;
    leaving.clear();
    // Held back, changed pages stay until the hold ends.
    pages_.each([&](RawPage& p) {
      if (p.used < cut && p.dirty && !defer_) leaving.push_back(p.offset);
    });
    if (!leaving.empty() && !write_page_list(leaving))
      report(errors_, err::kWriteError, path_, op_);
    pages_.each([&](RawPage& p) {
      if (p.used < cut && !p.dirty) pages_.drop(p.offset);
    });
    std::sort(dirty_pages_.begin(), dirty_pages_.end());
    dirty_pages_.erase(std::unique(dirty_pages_.begin(), dirty_pages_.end()), dirty_pages_.end());
    std::erase_if(dirty_pages_, [&](uint32_t off) {
      const RawPage* p = pages_.find(off);
      return !p || !p->dirty;
    });
  }
}

bool NodeStore::check_offset(uint32_t off, uint32_t len) const {
  return off % kPageSize == 0 && uint64_t{off} + len <= end_;
}

Node* NodeStore::take_spare() {
  if (spare_.empty()) return new Node();
  Node* n = spare_.back().release();
  spare_.pop_back();
  n->image = 0;
  return n;
}

Node* NodeStore::node(uint32_t offset, const TreeShape& s) {
  // The caches find a page by any offset inside it; a pointer off a page is damage.
  if (offset % kPageSize != 0) {
    fail();
    return nullptr;
  }
  if (Node* n = nodes_.find(offset)) {
    if (n->key_len != s.key_len || n->fill != s.fill) {
      fail();
      return nullptr;
    }
    n->used = ++tick_;
    return n;
  }
  uint8_t buf[kPageSize];
  const uint8_t* page = buf;
  bool dirty = false;
  if (RawPage* raw = pages_.find(offset)) {
    page = raw->bytes;
    dirty = raw->dirty;
  } else if (offset < kPageSize || !check_offset(offset, kPageSize) ||
             !file_.read_at(offset, buf, kPageSize)) {
    fail();
    return nullptr;
  }
  std::unique_ptr<Node> n(take_spare());
  if (!decode_node(page, offset, s, *n)) {
    fail();
    recycle(std::move(n));
    return nullptr;
  }
  pages_.drop(offset);
  n->used = ++tick_;
  n->dirty = dirty;
  if (dirty) dirty_.push_back(offset);
  return nodes_.put(std::move(n));
}

RawPage* NodeStore::stored_page(uint32_t offset) {
  if (offset % kPageSize != 0 || nodes_.find(offset)) return nullptr;
  if (RawPage* p = pages_.find(offset)) {
    p->used = ++tick_;
    return p;
  }
  if (offset < kPageSize || !check_offset(offset, kPageSize)) return nullptr;
  RawPage& p = pages_.put(offset);
  if (!file_.read_at(offset, p.bytes, kPageSize)) {
    pages_.drop(offset);
    return nullptr;
  }
  p.used = ++tick_;
  return &p;
}

void NodeStore::touch_page(RawPage& p) {
  pages_.changed(p);
  if (!p.dirty) dirty_pages_.push_back(p.offset);
  p.dirty = true;
  changed_ = true;
  ++generation_;
}

Node* NodeStore::new_node(const TreeShape& s, uint16_t attr) {
  const uint32_t off = alloc_page();
  std::unique_ptr<Node> n(take_spare());
  n->offset = off;
  n->attr = attr;
  n->left = n->right = kNone;
  n->count = 0;
  n->key_len = s.key_len;
  n->fill = s.fill;
  n->keys.clear();
  n->recs.clear();
  n->childs.clear();
  n->dups.clear();
  n->trails.clear();
  n->payload = n->max_rec = 0;
  n->dirty = false;
  n->used = ++tick_;
  pages_.drop(off);
  Node* raw = nodes_.put(std::move(n));
  touch(raw);
  return raw;
}

void NodeStore::touch(Node* n) {
  n->image = 0;
  touch_patched(n);
}

void NodeStore::touch_patched(Node* n) {
  nodes_.recount(*n);
  if (!n->dirty) dirty_.push_back(n->offset);
  n->dirty = true;
  changed_ = true;
  ++generation_;
}

bool NodeStore::read_free_next(uint32_t page, uint32_t& next) {
  if (auto it = freed_.find(page); it != freed_.end()) {
    next = it->second;
    freed_.erase(it);
    return true;
  }
  uint8_t buf[kPageSize];
  if (page < kHeaderSize || !check_offset(page, kPageSize) || !file_.read_at(page, buf, kPageSize))
    return false;
  // A free page holds only its successor; anything else means the list ran into live pages.
  for (uint32_t i = 4; i < kPageSize; ++i)
    if (buf[i]) return false;
  next = store::get_le32(reinterpret_cast<const char*>(buf));
  return true;
}

uint32_t NodeStore::alloc_page() {
  TagHeader* h0 = headers_.count(0) || end_ >= kHeaderSize ? header(0) : nullptr;
  if (h0 && h0->free_list != 0 && h0->free_list != kNone) {
    const uint32_t page = h0->free_list;
    uint32_t next = 0;
    const bool ok = read_free_next(page, next);
    // A damaged list is forgotten: its pages stay unused until the index is rebuilt.
    h0->free_list = ok ? next : 0;
    touch_header(0);
    if (ok) return page;
  }
  const auto off = static_cast<uint32_t>(end_);
  end_ += kPageSize;
  return off;
}

void NodeStore::free_node(Node* n) {
  const uint32_t off = n->offset;
  free_pages(off, 1);
}

void NodeStore::free_pages(uint32_t offset, uint32_t pages) {
  TagHeader* h0 = header(0);
  for (uint32_t i = 0; i < pages; ++i) {
    const uint32_t p = offset + i * kPageSize;
    recycle(nodes_.take(p));
    pages_.drop(p);
    headers_.erase(p);
    if (!h0) continue;
    freed_[p] = h0->free_list;
    h0->free_list = p;
  }
  if (h0) touch_header(0);
  changed_ = true;
  ++generation_;
}

TagHeader* NodeStore::header(uint32_t offset) {
  if (auto it = headers_.find(offset); it != headers_.end()) return &it->second.h;
  uint8_t b[kHeaderSize];
  CachedHeader ch;
  if (!check_offset(offset, kHeaderSize) || !file_.read_at(offset, b, kHeaderSize) ||
      !decode_tag_header(b, ch.h)) {
    fail(err::kIndexMismatch);
    return nullptr;
  }
  return &(headers_[offset] = ch).h;
}

void NodeStore::touch_header(uint32_t offset) {
  if (auto it = headers_.find(offset); it != headers_.end()) it->second.dirty = true;
  changed_ = true;
  ++generation_;
}

uint32_t NodeStore::new_header() {
  const auto off = static_cast<uint32_t>(end_);
  end_ += kHeaderSize;
  headers_[off] = CachedHeader{TagHeader{}, true};
  changed_ = true;
  ++generation_;
  return off;
}

uint32_t NodeStore::reserve_pages(uint32_t n) {
  const auto off = static_cast<uint32_t>(end_);
  end_ += uint64_t{n} * kPageSize;
  return off;
}

bool NodeStore::write_raw(uint32_t offset, const uint8_t* data, size_t n) {
  changed_ = true;
  ++generation_;
  if (!file_.write_at(offset, data, n)) return fail(err::kWriteError);
  return true;
}

bool NodeStore::forget_nodes() {
  nodes_.each([&](Node& n) { demote(n); });
  dirty_.clear();
  ++generation_;
  return true;
}

bool NodeStore::flush() {
  if (!opts_.exclusive || !changed_) return true;
  return write_changes();
}

bool NodeStore::sync() {
  return flush() && (opts_.read_only || file_.sync());
}

bool NodeStore::reset() {
  PageJournal::clear(path_);
  drop_cache();
  end_ = 0;
  if (!file_.truncate(0)) return fail(err::kWriteError);
  changed_ = true;
  return true;
}

}  // namespace qel::cdx
