#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/index_set.h"
#include "platform/store/store_errors.h"
#include "platform/text/ascii_case.h"

// Rebuilding and checking a table's tags from its records: one pass over the
// table computes the keys of every tag concerned, and their sorts run side by
// side.
namespace qel::store {

namespace {

// Records of a table nobody else writes read from its file in long runs
// into one buffer that is used again: a walk over a large table keeps no
// more of it in memory than one run (a mapping would keep every page the
// walk has passed). Null from `at` where the file cannot serve; the caller
// goes on through the handle.
class RecordRun {
 public:
  explicit RecordRun(Table& t)
      : len_(t.record_length()),
        header_(t.header_length()),
        per_run_(len_ ? std::max<size_t>(1, kRunBytes / len_) : 0) {
    if (len_) fd_ = ::open(t.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  ~RecordRun() {
    if (fd_ >= 0) ::close(fd_);
  }
  RecordRun(const RecordRun&) = delete;
  RecordRun& operator=(const RecordRun&) = delete;

  const char* at(uint32_t recno) {
    if (recno < first_ || recno >= first_ + held_) {
      if (fd_ < 0 || !fill(recno)) return nullptr;
    }
    return buf_.data() + size_t{recno - first_} * len_;
  }

 private:
  static constexpr size_t kRunBytes = size_t{1} << 20;

  bool fill(uint32_t recno) {
    buf_.resize(per_run_ * len_);
    const off_t from = static_cast<off_t>(header_ + uint64_t{recno - 1} * len_);
    size_t got = 0;
    while (got < buf_.size()) {
      const ssize_t k =
          ::pread(fd_, buf_.data() + got, buf_.size() - got, from + static_cast<off_t>(got));
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;
      got += static_cast<size_t>(k);
    }
    first_ = recno;
    held_ = static_cast<uint32_t>(got / len_);
    return held_ > 0;
  }

  size_t len_;
  uint64_t header_;
  size_t per_run_;
  int fd_ = -1;
  std::vector<char> buf_;
  uint32_t first_ = 0, held_ = 0;
};

}  // namespace

bool IndexSet::gather(TagBinding& b, cdx::KeyList& keys) {
  std::vector<cdx::KeyList> lists;
  if (!gather_all({&b}, lists)) return false;
  keys = std::move(lists[0]);
  return true;
}

bool IndexSet::gather_all(const std::vector<TagBinding*>& bs, std::vector<cdx::KeyList>& lists) {
  settle();
  const uint32_t keep = t_.recno();
  const uint32_t n = t_.refresh();
  lists.clear();
  lists.reserve(bs.size());
  for (TagBinding* b : bs) {
    // A key being made has not been bound yet: it gets the shortcut here.
    if (!b->tag && !b->direct && b->kind == cdx::KeyKind::Character && b->key)
      b->direct = DirectKey::compile(*b->key, t_);
    lists.emplace_back(b->key_len, cdx::fill_byte(b->kind));
    lists.back().reserve(n);
  }
  auto add_keys = [&](std::string_view raw, uint32_t r) {
    for (size_t i = 0; i < bs.size(); ++i) {
      TagBinding& b = *bs[i];
      // The key of the common forms straight into the list.
      if (!b.filter && b.direct && b.direct->compute(raw, key_bytes_))
        lists[i].add(key_bytes_, r);
      else if (auto k = compute_key(b, raw, r))
        lists[i].add(*k, r);
    }
  };
  bool ok = true;
  uint32_t r = 1;
  // The first read settles what the handle has in hand (a change, an
  // append not yet written out); the last record is left to the handle,
  // which may still hold it alone.
  if (n > 1 && t_.mode() == OpenMode::Exclusive && t_.read(1)) {
    RecordRun run(t_);
    for (const char* rec; r < n && (rec = run.at(r)) != nullptr; ++r)
      add_keys({rec, t_.record_length()}, r);
  }
  for (; r <= n; ++r) {
    if (!t_.read(r)) {
      ok = false;
      break;
    }
    add_keys(t_.raw(), r);
  }
  t_.read(keep);
  return ok;
}

bool IndexSet::reindex() {
  settle();
  std::vector<TagBinding*> all;
  for (TagBinding& b : tags_) all.push_back(&b);
  std::vector<cdx::KeyList> lists;
  if (!gather_all(all, lists)) return false;
  std::vector<cdx::SortJob> jobs;
  for (size_t i = 0; i < tags_.size(); ++i) {
    const cdx::TagInfo& info = tags_[i].tag->info();
    jobs.push_back({&lists[i], info.descending, info.unique});
  }
  cdx::sort_ahead(jobs);
  for (size_t i = 0; i < idx_.size(); ++i)
    if (!idx_[i]->rebuild(lists[i])) return false;
  last_recno_ = 0;
  if (!file_) return true;
  std::vector<cdx::TagBuild> builds;
  for (size_t i = idx_.size(); i < tags_.size(); ++i) {
    cdx::TagBuild tb;
    tb.spec = tags_[i].tag->info();
    tb.spec.kind = tags_[i].kind;
    tb.keys = &lists[i];
    builds.push_back(tb);
  }
  if (!file_->reindex(builds)) return false;
  return bind_all();
}

bool IndexSet::create_tags(const std::vector<cdx::TagSpec>& wanted, size_t& made, bool check,
                           const std::function<void(size_t)>& told) {
  made = 0;
  if (wanted.empty()) return true;
  if (t_.mode() != OpenMode::Exclusive) {
    cx_.errors().raise(err::kAccessDenied,
                       "Do utworzenia indeksu potrzebny jest wyłączny dostęp do tabeli.",
                       "INDEX ON " + wanted[0].key_expr + " TAG " + wanted[0].name);
    return false;
  }
  settle();
  // Tags up to the first whose key cannot be worked out are built.
  std::vector<TagBinding> probes(wanted.size());
  std::vector<cdx::TagSpec> specs(wanted.size());
  size_t usable = 0;
  for (; usable < wanted.size(); ++usable) {
    if (told) told(usable);
    const cdx::TagSpec& w = wanted[usable];
    if (!probe(w.key_expr, w.for_expr, probes[usable], specs[usable])) break;
    specs[usable].name = text::upper_ascii(w.name);
    specs[usable].descending = w.descending;
    specs[usable].unique = w.unique;
  }
  if (usable == 0) return false;
  probes.resize(usable);
  if (!ensure_file()) return false;
  std::vector<TagBinding*> bs;
  for (TagBinding& b : probes) bs.push_back(&b);
  std::vector<cdx::KeyList> lists;
  if (!gather_all(bs, lists)) return false;
  std::vector<cdx::SortJob> jobs;
  for (size_t i = 0; i < usable; ++i)
    jobs.push_back({&lists[i], specs[i].descending, specs[i].unique});
  cdx::sort_ahead(jobs);
  size_t written = 0;
  for (; written < usable; ++written) {
    if (told) told(written);
    if (!file_->add_tag(specs[written], lists[written])) break;
  }
  if (!bind_all()) return false;
  if (!check) {
    made = written;
  } else {
    // Each tag read back holds the keys it was built from, and the file's
    // trees are whole. The keys go before the trees are walked: the walk
    // holds every page it decodes, and the two together would double the
    // memory a large table's rebuild needs.
    size_t held = 0;
    while (held < written && check_built(*find(specs[held].name), lists[held])) ++held;
    lists.clear();
    lists.shrink_to_fit();
    if (file_->check()) made = held;
  }
  return made == wanted.size();
}

bool IndexSet::verify(std::string_view only) {
  settle();
  if (file_ && !file_->check()) return false;
  const std::string name = text::upper_ascii(only);
  std::vector<TagBinding*> chosen;
  for (TagBinding& b : tags_)
    if (name.empty() || b.name == name) chosen.push_back(&b);
  if (!name.empty() && chosen.empty()) return false;
  return verify_tags(chosen);
}

bool IndexSet::verify_tag(TagBinding& b) {
  return verify_tags({&b});
}

bool IndexSet::verify_tags(const std::vector<TagBinding*>& bs) {
  if (bs.empty()) return true;
  std::vector<cdx::KeyList> lists;
  if (!gather_all(bs, lists)) return false;
  for (size_t i = 0; i < bs.size(); ++i)
    if (!check_built(*bs[i], lists[i])) return false;
  return true;
}

bool IndexSet::check_built(TagBinding& b, const cdx::KeyList& keys) {
  // Where each record's key is in `keys`; taken off as the tag's entries are met.
  constexpr uint32_t kNoKey = UINT32_MAX;
  uint32_t n = 0;
  for (size_t i = 0; i < keys.size(); ++i) n = std::max(n, keys.recno(i));
  std::vector<uint32_t> at(n + 1, kNoKey);
  for (size_t i = 0; i < keys.size(); ++i) at[keys.recno(i)] = static_cast<uint32_t>(i);
  const size_t len = static_cast<size_t>(keys.key_len());
  if (b.key_len != keys.key_len()) return false;
  cdx::Tag& tag = *b.tag;
  cdx::TagSession s(tag, false, "VALIDATE");
  if (!s.ok()) return false;
  cdx::Tree::Pos p;
  uint64_t crossings = 0;
  uint64_t entries = 0;
  bool on = tag.tree().first(p);
  for (; on && p.leaf; on = tag.tree().next(p, crossings)) {
    const uint32_t r = p.leaf->recs[p.index];
    if (r == 0 || r > n || at[r] == kNoKey) return false;
    if (std::memcmp(p.leaf->key(p.index, b.key_len), keys.key(at[r]), len) != 0) return false;
    at[r] = kNoKey;
    ++entries;
  }
  if (!on) return false;  // damage met on the way
  // A unique tag keeps one record of each key.
  return tag.info().unique ? entries <= keys.size() : entries == keys.size();
}

}  // namespace qel::store
