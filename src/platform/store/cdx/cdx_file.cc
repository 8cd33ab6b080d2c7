#include "platform/store/cdx/cdx_file.h"

#include <algorithm>
#include <cstring>

#include "platform/store/cdx/index_errors.h"
#include "platform/store/cdx/tag_naming.h"
#include "platform/store/cdx/tree_builder.h"

namespace qel::cdx {

namespace {

constexpr TreeShape kTocShape{10, ' ', false};

StoreOptions store_options(const IndexOptions& o) {
  return StoreOptions{o.exclusive, o.read_only, o.cache_nodes, o.cache_pages, o.map_pages};
}

}  // namespace

CdxFile::CdxFile(const std::filesystem::path& p, ErrorSink& errors, const IndexOptions& opts)
    : opts_(opts), st_(p, errors, store_options(opts)), toc_(st_, 0, kTocShape) {}

CdxFile::~CdxFile() {
  if (marked_) flush();  // the mark goes only once the pages are written
}

bool CdxFile::has_unwritten_mark(const std::filesystem::path& p) {
  PageFile f;
  char b[sizeof kUnwrittenMark];
  return f.open(p, false) == PageFile::OpenResult::Ok && f.read_at(kUnwrittenMarkAt, b, sizeof b) &&
         std::memcmp(b, kUnwrittenMark, sizeof b) == 0;
}

void CdxFile::mark_unwritten() {
  marked_ = true;  // tried once: a file that cannot take it fails its writes anyway
  if ((!mark_file_.is_open() && mark_file_.open(path(), true) != PageFile::OpenResult::Ok) ||
      !mark_file_.write_at(kUnwrittenMarkAt, kUnwrittenMark, sizeof kUnwrittenMark))
    report(st_.errors(), err::kWriteError, path(), "UPDATE");
}

bool CdxFile::clear_mark() {
  if (!marked_) return true;
  marked_ = false;
  const char zero[sizeof kUnwrittenMark] = {};
  if (!mark_file_.write_at(kUnwrittenMarkAt, zero, sizeof zero))
    return report(st_.errors(), err::kWriteError, path(), "FLUSH");
  return true;
}

std::unique_ptr<CdxFile> CdxFile::open(const std::filesystem::path& p, ErrorSink& errors,
                                       const IndexOptions& opts) {
  std::unique_ptr<CdxFile> f(new CdxFile(p, errors, opts));
  if (!f->st_.open()) return nullptr;
  f->left_unwritten_ = has_unwritten_mark(p);
  Session s(f->st_, false, "USE");
  if (!s.ok()) return nullptr;
  TagHeader* h0 = f->st_.header(0);
  if (!h0) return nullptr;
  if (h0->key_len != kTocShape.key_len) {
    report(errors, err::kIndexMismatch, p, "USE");
    return nullptr;
  }
  if (!f->load_tags()) return nullptr;
  return f;
}

std::unique_ptr<CdxFile> CdxFile::create(const std::filesystem::path& p, ErrorSink& errors,
                                         const IndexOptions& opts) {
  IndexOptions o = opts;
  o.read_only = false;
  std::unique_ptr<CdxFile> f(new CdxFile(p, errors, o));
  if (!f->st_.create()) return nullptr;
  {
    Session s(f->st_, true, "INDEX");
    if (!s.ok() || !f->init_empty()) return nullptr;
  }
  if (!f->st_.flush()) return nullptr;
  return f;
}

bool CdxFile::init_empty() {
  if (st_.new_header() != 0) return st_.fail(err::kIndexMismatch);
  TagHeader* h = st_.header(0);
  h->key_len = kTocShape.key_len;
  h->options = opt::kStructure | opt::kCompound | opt::kCompact;
  h->root = Tree::new_root(st_, kTocShape);
  st_.touch_header(0);
  return true;
}

bool CdxFile::read_toc(std::vector<std::pair<std::string, uint32_t>>& out) {
  out.clear();
  Tree::Pos p;
  if (!toc_.first(p)) return false;
  uint64_t crossings = 0;
  while (p.leaf) {
    out.emplace_back(
        std::string(reinterpret_cast<const char*>(p.leaf->key(p.index, kTocShape.key_len)),
                    kTocShape.key_len),
        p.leaf->recs[p.index]);
    if (!toc_.next(p, crossings)) return false;
  }
  return true;
}

Tag* CdxFile::find_loaded(std::string_view name) {
  const std::string n = canonical_name(name);
  for (auto& t : tags_)
    if (t->name() == n) return t.get();
  return nullptr;
}

bool CdxFile::load_tags() {
  if (loaded_at_ == st_.generation() && loaded_at_ != 0) return true;
  std::vector<std::pair<std::string, uint32_t>> toc;
  if (!read_toc(toc)) return false;
  std::sort(toc.begin(), toc.end(), [](auto& a, auto& b) { return a.second < b.second; });
  std::vector<std::unique_ptr<Tag>> now;
  for (auto& [key, off] : toc) {
    if (off < kHeaderSize) return st_.fail(err::kIndexMismatch);
    TagHeader* h = st_.header(off);
    if (!h) return false;
    TagInfo info = info_from(name_of_key(key, opts_.code_page), off, *h, opts_.code_page);
    std::unique_ptr<Tag> t;
    for (auto* list : {&tags_, &gone_})
      for (auto& old : *list)
        if (!t && old && old->name() == info.name) t = std::move(old);
    if (t)
      t->rebind(info);
    else
      t = std::make_unique<Tag>(st_, static_cast<TagOwner*>(this), info);
    now.push_back(std::move(t));
  }
  for (auto& old : tags_)
    if (old) {
      old->mark_dropped();
      gone_.push_back(std::move(old));
    }
  std::erase(gone_, nullptr);
  tags_ = std::move(now);
  loaded_at_ = st_.generation();
  return true;
}

bool CdxFile::revalidate(Tag& t) {
  if (!load_tags()) return false;
  if (t.dropped()) return report(st_.errors(), err::kTagNotFound, st_.path(), t.name());
  return true;
}

std::vector<TagInfo> CdxFile::tags() {
  std::vector<TagInfo> out;
  Session s(st_, false, "TAG()");
  if (!s.ok() || !load_tags()) return out;
  for (auto& t : tags_) out.push_back(t->info());
  return out;
}

Tag* CdxFile::tag(std::string_view name) {
  Session s(st_, false, "SET ORDER");
  if (!s.ok() || !load_tags()) return nullptr;
  if (Tag* t = find_loaded(name)) return t;
  report(st_.errors(), err::kTagNotFound, st_.path(), std::string(name));
  return nullptr;
}

bool CdxFile::add_locked(const TagSpec& spec, const KeyList& keys) {
  TagInfo info;
  if (!normalise_spec(spec, opts_.code_page, info) || keys.key_len() != info.key_len ||
      keys.fill() != fill_byte(info.kind))
    return report(st_.errors(), err::kBadArgument, st_.path(), "INDEX ON");
  if (!load_tags()) return false;
  Tag* existing = find_loaded(info.name);
  uint32_t h;
  if (existing) {
    h = existing->info().header;
    existing->tree().free_all();  // a damaged old tree is left behind, unused
  } else {
    h = st_.new_header();
  }
  const TreeShape shape{info.key_len, fill_byte(info.kind), info.descending};
  uint32_t root = 0;
  if (!build_tree(st_, shape, keys, keys.order(info.descending, info.unique), root)) return false;
  TagHeader* th = st_.header(h);
  if (!th) return false;
  *th = header_for(info, root, opts_.code_page, true);
  st_.touch_header(h);
  if (!existing &&
      !toc_.insert(reinterpret_cast<const uint8_t*>(name_key(info.name, opts_.code_page).data()),
                   h))
    return false;
  if (!load_tags()) return false;
  info.header = h;
  info.options = th->options;
  if (Tag* t = find_loaded(info.name)) t->rebind(info, true);
  return true;
}

Tag* CdxFile::add_tag(const TagSpec& spec, const KeyList& keys) {
  Session s(st_, true, "INDEX ON");
  if (!s.ok()) return nullptr;
  if (opts_.exclusive && !marked_) mark_unwritten();
  if (!add_locked(spec, keys)) return nullptr;
  return find_loaded(spec.name);
}

bool CdxFile::rebuild_tag(std::string_view name, const KeyList& keys) {
  Session s(st_, true, "REINDEX");
  if (!s.ok() || !load_tags()) return false;
  if (opts_.exclusive && !marked_) mark_unwritten();
  Tag* t = find_loaded(name);
  if (!t) return report(st_.errors(), err::kTagNotFound, st_.path(), "REINDEX");
  const TagSpec spec = t->info();
  return add_locked(spec, keys);
}

bool CdxFile::drop_locked(std::string_view name) {
  if (!load_tags()) return false;
  Tag* t = find_loaded(name);
  if (!t) return report(st_.errors(), err::kTagNotFound, st_.path(), "DELETE TAG");
  const uint32_t h = t->info().header;
  std::vector<std::pair<std::string, uint32_t>> toc;
  if (!read_toc(toc)) return false;
  bool found = false;
  for (auto& [key, off] : toc)
    if (off == h && !toc_.remove(reinterpret_cast<const uint8_t*>(key.data()), off, found))
      return false;
  t->tree().free_all();
  st_.free_pages(h, kHeaderSize / kPageSize);
  return load_tags();
}

bool CdxFile::drop_tag(std::string_view name) {
  Session s(st_, true, "DELETE TAG");
  if (!s.ok()) return false;
  if (opts_.exclusive && !marked_) mark_unwritten();
  return drop_locked(name);
}

bool CdxFile::restart() {
  if (!st_.reset() || !init_empty()) return false;
  if (!opts_.exclusive) return true;
  marked_ = false;  // the emptied file lost it
  if (!st_.flush()) return false;
  mark_unwritten();
  return true;
}

bool CdxFile::drop_all() {
  Session s(st_, true, "DELETE TAG ALL");
  return s.ok() && restart() && load_tags();
}

bool CdxFile::reindex(const std::vector<TagBuild>& tags) {
  Session s(st_, true, "REINDEX");
  if (!s.ok() || !restart()) return false;
  for (const TagBuild& b : tags)
    if (!b.keys || !add_locked(b.spec, *b.keys)) return false;
  if (!load_tags()) return false;
  left_unwritten_ = false;  // every tag is new
  return true;
}

bool CdxFile::empty_tags() {
  Session s(st_, true, "ZAP");
  if (!s.ok() || !load_tags()) return false;
  if (opts_.exclusive && !marked_) mark_unwritten();
  for (auto& t : tags_) {
    const TagInfo& info = t->info();
    if (!t->tree().free_all()) return false;
    const uint32_t root =
        Tree::new_root(st_, TreeShape{info.key_len, fill_byte(info.kind), info.descending});
    TagHeader* th = st_.header(info.header);
    if (!th) return false;
    th->root = root;
    st_.touch_header(info.header);
  }
  return load_tags();
}

bool CdxFile::flush() {
  return st_.flush() && clear_mark();
}
bool CdxFile::sync() {
  return flush() && st_.sync();
}

bool CdxFile::check() {
  Session s(st_, false, "VALIDATE");
  if (!s.ok() || !load_tags() || !toc_.check()) return false;
  for (auto& t : tags_)
    if (!t->tree().check()) return false;
  return true;
}

}  // namespace qel::cdx
