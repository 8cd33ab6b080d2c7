#include <string>
#include <vector>

#include "platform/store/index_set.h"
#include "platform/text/ascii_case.h"

// Rebuilding and checking a table's tags from its records.
namespace qel::store {

namespace {

// A key as the tag stores it: cut or filled to the key length.
std::string stored_form(std::string_view key, int len, char fill) {
  std::string k(key.substr(0, static_cast<size_t>(len)));
  k.resize(static_cast<size_t>(len), fill);
  return k;
}

}  // namespace

bool IndexSet::gather(TagBinding& b, cdx::KeyList& keys) {
  settle();
  uint32_t keep = t_.recno();
  uint32_t n = t_.refresh();
  keys.reserve(n);
  bool ok = true;
  for (uint32_t r = 1; r <= n; ++r) {
    if (!t_.read(r)) {
      ok = false;
      break;
    }
    if (auto k = compute_key(b, t_.raw(), r)) keys.add(*k, r);
  }
  t_.read(keep);
  return ok;
}

bool IndexSet::reindex() {
  settle();
  for (size_t i = 0; i < idx_.size(); ++i) {
    cdx::KeyList keys(tags_[i].key_len, cdx::fill_byte(tags_[i].kind));
    if (!gather(tags_[i], keys) || !idx_[i]->rebuild(keys)) return false;
  }
  last_recno_ = 0;
  if (!file_) return true;
  std::vector<cdx::KeyList> lists;
  lists.reserve(tags_.size());
  std::vector<cdx::TagBuild> builds;
  for (size_t i = idx_.size(); i < tags_.size(); ++i) {
    lists.emplace_back(tags_[i].key_len, cdx::fill_byte(tags_[i].kind));
    if (!gather(tags_[i], lists.back())) return false;
  }
  for (size_t i = idx_.size(); i < tags_.size(); ++i) {
    cdx::TagBuild tb;
    tb.spec = tags_[i].tag->info();
    tb.spec.kind = tags_[i].kind;
    tb.keys = &lists[i - idx_.size()];
    builds.push_back(tb);
  }
  if (!file_->reindex(builds)) return false;
  return bind_all();
}

bool IndexSet::verify(std::string_view only) {
  settle();
  if (file_ && !file_->check()) return false;
  const std::string name = text::upper_ascii(only);
  for (TagBinding& b : tags_)
    if ((name.empty() || b.name == name) && !verify_tag(b)) return false;
  return name.empty() || number_of(name) != 0;
}

bool IndexSet::verify_tag(TagBinding& b) {
  const char fill = cdx::fill_byte(b.kind);
  const uint32_t keep = t_.recno();
  const uint32_t n = t_.refresh();
  // The key each record should have there ("" when its FOR clause leaves it out).
  std::vector<std::string> want(n + 1);
  uint64_t expected = 0;
  bool ok = true;
  for (uint32_t r = 1; ok && r <= n; ++r) {
    ok = t_.read(r);
    if (!ok) break;
    if (auto k = compute_key(b, t_.raw(), r)) {
      want[r] = stored_form(*k, b.key_len, fill);
      ++expected;
    }
  }
  t_.read(keep);
  if (!ok) return false;
  std::vector<bool> seen(n + 1, false);
  uint64_t entries = 0;
  cdx::Cursor c(*b.tag);
  for (bool on = c.first(); on; on = c.next()) {
    const uint32_t r = c.recno();
    if (r == 0 || r > n || seen[r] || want[r].empty()) return false;
    if (stored_form(c.key(), b.key_len, fill) != want[r]) return false;
    seen[r] = true;
    ++entries;
  }
  if (c.error()) return false;
  // A unique tag keeps one record of each key.
  return b.tag->info().unique ? entries <= expected : entries == expected;
}

}  // namespace qel::store
