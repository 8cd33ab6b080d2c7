// A compound index file (.cdx): many tags in one file, each a compact index
// tree of its own, found through the "tag of tags" (a tree at the file
// header whose keys are the tag names and whose record numbers are the file
// offsets of the tag headers).
//
// Contract:
// - tags() lists the tags in creation order. The tag of tags is sorted by
//   name, so the order is taken from the tag header offsets: a new tag's
//   header is always put at the end of the file (never in a freed page), as
//   the original engine's files show (the first tag made has the lowest
//   header offset); rebuilding a tag keeps its header where it is.
// - add_tag() sorts the keys once and writes the tree bottom-up in one pass;
//   a tag of the same name is replaced and keeps its place in the order.
// - Changes made here are in the file before the index lock is released
//   (shared mode) or after flush()/close (exclusive mode). Another process's
//   changes are seen at the next operation (header change counter, free
//   list pointer and file size are compared).
// - Batch holds the index lock over several operations, e.g. the updates of
//   all tags for one record: one lock, one freshness check, one write.
// - An exclusive handle marks the file (tag_header.h) when its first change
//   of a batch or rebuild is held in memory, and clears the mark once flush()
//   or close has written everything; a file opened with the mark on is
//   left_unwritten(): a writer stopped before it wrote its pages.
// - Speed: a shared file costs a lock, a header read and a write of each
//   changed page per batch; an exclusive one costs no system call while its
//   pages fit in the caches (IndexOptions::cache_nodes and cache_pages; raise
//   them for bulk work on very large tables).
// - Failures return false or nullptr after one report to the ErrorSink
//   (index_errors.h); a damaged file never makes a call hang or crash.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/cdx/key_list.h"
#include "platform/store/cdx/node_store.h"
#include "platform/store/cdx/tag.h"

namespace qel::cdx {

// A tag to build: its description and its keys (any order).
struct TagBuild {
  TagSpec spec;
  const KeyList* keys = nullptr;
};

class CdxFile : private TagOwner {
 public:
  static std::unique_ptr<CdxFile> open(const std::filesystem::path& p, ErrorSink& errors,
                                       const IndexOptions& opts = {});
  // A new file without tags (an existing one is emptied).
  static std::unique_ptr<CdxFile> create(const std::filesystem::path& p, ErrorSink& errors,
                                         const IndexOptions& opts = {});
  ~CdxFile() override;

  const std::filesystem::path& path() const { return st_.path(); }

  std::vector<TagInfo> tags();
  // nullptr (1683 reported) when there is no such tag; names compare without case.
  Tag* tag(std::string_view name);
  // nullptr (reported) on failure: 11 for a bad name, key length or expression.
  Tag* add_tag(const TagSpec& spec, const KeyList& keys);
  // Builds the tag again from `keys` (filled as its bound kind says), keeping
  // its description and place.
  bool rebuild_tag(std::string_view name, const KeyList& keys);
  bool drop_tag(std::string_view name);
  bool drop_all();
  // Empties the file and builds these tags in this order (REINDEX, PACK).
  bool reindex(const std::vector<TagBuild>& tags);
  // Every tag emptied where it is: its pages freed (for its next keys) and
  // an empty root put in their place; descriptions, places and the tags
  // handed out stay (ZAP of a small table).
  bool empty_tags();

  bool flush();
  bool sync();
  // The file carried the mark of an exclusive writer that never wrote its
  // changes (read at open): the tags may miss keys or hold damaged pages.
  bool left_unwritten() const { return left_unwritten_; }
  // Reads the mark from a file without opening it as an index.
  static bool has_unwritten_mark(const std::filesystem::path& p);
  // The table's whole-table lock taken or let go (see node_store.h).
  void set_table_locked(bool held) { st_.set_table_locked(held); }
  void hold_reads(bool on) { st_.hold_reads(on); }
  // Holds back the writes under the table lock (see node_store.h).
  bool defer_writes(bool on) { return st_.defer_writes(on); }
  bool deferring() const { return st_.deferring(); }
  // Full check of every tag's tree (levels, links, order, interior keys);
  // false with 2091 reported at the first fault. For tests and repairs.
  bool check();

  class Batch {
   public:
    Batch(CdxFile& f, bool write) : s_(f.st_, write, write ? "UPDATE" : "READ") {
      if (write && s_.ok() && f.opts_.exclusive && !f.marked_) f.mark_unwritten();
    }
    bool ok() const { return s_.ok(); }

   private:
    Session s_;
  };

 private:
  CdxFile(const std::filesystem::path& p, ErrorSink& errors, const IndexOptions& opts);
  bool init_empty();
  bool load_tags();
  bool revalidate(Tag& t) override;
  Tag* find_loaded(std::string_view name);
  bool add_locked(const TagSpec& spec, const KeyList& keys);
  bool drop_locked(std::string_view name);
  bool read_toc(std::vector<std::pair<std::string, uint32_t>>& out);
  // Empties the file and writes its empty tag list; an exclusive handle
  // writes it at once and marks it, so that a stop half way leaves a file.
  bool restart();
  // Exclusive only; the mark goes with the first change held in memory.
  void mark_unwritten();
  bool clear_mark();
  IndexOptions opts_;
  NodeStore st_;
  Tree toc_;
  std::vector<std::unique_ptr<Tag>> tags_;  // creation order; dropped ones move to gone_
  std::vector<std::unique_ptr<Tag>> gone_;
  uint64_t loaded_at_ = 0;  // generation the list was read at
  PageFile mark_file_;      // a second handle for the mark's few bytes
  bool marked_ = false;
  bool left_unwritten_ = false;
};

}  // namespace qel::cdx
