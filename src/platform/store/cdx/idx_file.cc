#include "platform/store/cdx/idx_file.h"

#include "platform/store/cdx/index_errors.h"
#include "platform/store/cdx/tag_naming.h"
#include "platform/store/cdx/tree_builder.h"

namespace qel::cdx {

namespace {

StoreOptions store_options(const IndexOptions& o) {
  return StoreOptions{o.exclusive, o.read_only, o.cache_nodes, o.cache_pages, o.map_pages};
}

std::string base_name(const std::filesystem::path& p) {
  return canonical_name(p.stem().string()).substr(0, 10);
}

}  // namespace

IdxFile::IdxFile(const std::filesystem::path& p, ErrorSink& errors, const IndexOptions& opts)
    : opts_(opts), st_(p, errors, store_options(opts)) {}

IdxFile::~IdxFile() = default;

std::unique_ptr<IdxFile> IdxFile::open(const std::filesystem::path& p, ErrorSink& errors,
                                       const IndexOptions& opts) {
  std::unique_ptr<IdxFile> f(new IdxFile(p, errors, opts));
  if (!f->st_.open()) return nullptr;
  Session s(f->st_, false, "SET INDEX");
  if (!s.ok()) return nullptr;
  TagHeader* h = f->st_.header(0);
  if (!h) return nullptr;
  // Only the compact form shares the node format; older .idx files are not read.
  if (!(h->options & opt::kCompact)) {
    report(errors, err::kIndexMismatch, p, "SET INDEX");
    return nullptr;
  }
  f->tag_ = std::make_unique<Tag>(f->st_, static_cast<TagOwner*>(f.get()),
                                  info_from(base_name(p), 0, *h, opts.code_page));
  return f;
}

std::unique_ptr<IdxFile> IdxFile::create(const std::filesystem::path& p, ErrorSink& errors,
                                         const TagSpec& spec, const KeyList& keys,
                                         const IndexOptions& opts) {
  IndexOptions o = opts;
  o.read_only = false;
  std::unique_ptr<IdxFile> f(new IdxFile(p, errors, o));
  TagSpec named = spec;
  if (named.name.empty()) named.name = base_name(p);
  TagInfo info;
  if (!normalise_spec(named, o.code_page, info) || keys.key_len() != info.key_len ||
      keys.fill() != fill_byte(info.kind)) {
    report(errors, err::kBadArgument, p, "INDEX ON");
    return nullptr;
  }
  if (!f->st_.create()) return nullptr;
  {
    Session s(f->st_, true, "INDEX ON");
    if (!s.ok() || f->st_.new_header() != 0 || !f->build(info, keys)) return nullptr;
  }
  if (!f->st_.flush()) return nullptr;
  f->tag_ = std::make_unique<Tag>(f->st_, static_cast<TagOwner*>(f.get()), info);
  return f;
}

bool IdxFile::build(const TagInfo& info, const KeyList& keys) {
  const TreeShape shape{info.key_len, fill_byte(info.kind), info.descending};
  uint32_t root = 0;
  if (!build_tree(st_, shape, keys, keys.order(info.descending, info.unique), root)) return false;
  TagHeader* h = st_.header(0);
  if (!h) return false;
  const uint32_t free_list = h->free_list, counter = h->counter;
  *h = header_for(info, root, opts_.code_page, false);
  h->free_list = free_list;
  h->counter = counter;
  st_.touch_header(0);
  return true;
}

bool IdxFile::rebuild(const KeyList& keys) {
  const TagInfo& info = tag_->info();
  if (keys.key_len() != info.key_len || keys.fill() != fill_byte(info.kind))
    return report(st_.errors(), err::kBadArgument, st_.path(), "REINDEX");
  Session s(st_, true, "REINDEX");
  if (!s.ok()) return false;
  tag_->tree().free_all();
  return build(info, keys);
}

bool IdxFile::revalidate(Tag& t) {
  // Another process may have rebuilt the file with another description.
  TagHeader* h = st_.header(0);
  if (!h) return false;
  TagInfo info = info_from(t.name(), 0, *h, opts_.code_page);
  t.rebind(info);
  return true;
}

bool IdxFile::check() {
  Session s(st_, false, "VALIDATE");
  return s.ok() && tag_->tree().check();
}

}  // namespace qel::cdx
