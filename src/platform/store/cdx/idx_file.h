// A single-tag compact index file (.idx) for free tables: the tag header
// at offset 0 (option byte without the compound bit), its tree in the pages
// after it, the same node format as the tags of a .cdx.
// Freshness, locking, batches and failures as in cdx_file.h.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/core/error.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/cdx/key_list.h"
#include "platform/store/cdx/node_store.h"
#include "platform/store/cdx/tag.h"

namespace qel::cdx {

class IdxFile : private TagOwner {
 public:
  // The tag's name is the file's base name; its kind is Character until set_kind().
  static std::unique_ptr<IdxFile> open(const std::filesystem::path& p, ErrorSink& errors,
                                       const IndexOptions& opts = {});
  // Builds the file from `keys` (any order); spec.name may be empty.
  static std::unique_ptr<IdxFile> create(const std::filesystem::path& p, ErrorSink& errors,
                                         const TagSpec& spec, const KeyList& keys,
                                         const IndexOptions& opts = {});
  ~IdxFile() override;

  const std::filesystem::path& path() const { return st_.path(); }
  Tag& tag() { return *tag_; }
  // Builds the tree again from `keys`, keeping the description.
  bool rebuild(const KeyList& keys);
  bool flush() { return st_.flush(); }
  bool sync() { return st_.sync(); }
  void set_table_locked(bool held) { st_.set_table_locked(held); }
  void hold_reads(bool on) { st_.hold_reads(on); }
  bool check();

  class Batch {
   public:
    Batch(IdxFile& f, bool write) : s_(f.st_, write, write ? "UPDATE" : "READ") {}
    bool ok() const { return s_.ok(); }

   private:
    Session s_;
  };

 private:
  IdxFile(const std::filesystem::path& p, ErrorSink& errors, const IndexOptions& opts);
  bool build(const TagInfo& info, const KeyList& keys);
  bool revalidate(Tag& t) override;

  IndexOptions opts_;
  NodeStore st_;
  std::unique_ptr<Tag> tag_;
};

}  // namespace qel::cdx
