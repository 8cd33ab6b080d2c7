#include "platform/store/cdx/tag.h"

#include <cstring>

#include "platform/store/cdx/index_errors.h"

namespace qel::cdx {

namespace {

TreeShape shape_of(const TagInfo& i) {
  return TreeShape{i.key_len, fill_byte(i.kind), i.descending};
}

}  // namespace

Tag::Tag(NodeStore& st, TagOwner* owner, TagInfo info)
    : st_(st),
      owner_(owner),
      info_(std::move(info)),
      tree_(st, info_.header, shape_of(info_)),
      outside_seen_(st.outside_changes()) {}

void Tag::rebind(const TagInfo& info, bool with_kind) {
  const KeyKind kind = info_.kind;
  info_ = info;
  if (!with_kind) info_.kind = kind;
  tree_.rebind(info_.header, shape_of(info_));
  dropped_ = false;
}

bool Tag::set_kind(KeyKind kind) {
  const int fixed = fixed_key_length(kind);
  // Keys over nullable fields carry one marker byte before the value.
  if (fixed && info_.key_len != fixed && info_.key_len != fixed + 1)
    return report(st_.errors(), err::kIndexMismatch, st_.path(), "SET ORDER");
  const bool refill = fill_byte(kind) != fill_byte(info_.kind);
  info_.kind = kind;
  tree_.rebind(info_.header, shape_of(info_));
  // Cached nodes were decoded with the other fill byte.
  return !refill || st_.forget_nodes();
}

bool Tag::enter(bool write, const char* op) {
  if (!st_.begin(write, op)) return false;
  bool ok = true;
  if (st_.outside_changes() != outside_seen_) {
    outside_seen_ = st_.outside_changes();
    ok = !owner_ || owner_->revalidate(*this);
  } else if (dropped_) {
    ok = report(st_.errors(), err::kTagNotFound, st_.path(), op);
  }
  if (!ok) st_.end();
  return ok;
}

const uint8_t* Tag::fit(std::string_view key) {
  const size_t len = static_cast<size_t>(info_.key_len);
  const size_t n = std::min(key.size(), len);
  scratch_.assign(key.data(), n);
  scratch_.append(len - n, fill_byte(info_.kind));
  return reinterpret_cast<const uint8_t*>(scratch_.data());
}

bool Tag::insert(std::string_view key, uint32_t recno) {
  TagSession s(*this, true, "INSERT");
  if (!s.ok()) return false;
  if (recno == 0 || recno > kMaxRecno)
    return report(st_.errors(), err::kRecordOutOfRange, st_.path(), "INSERT");
  // A key of the tag's length (as the table's keys come) needs no copy.
  const uint8_t* k = key.size() >= static_cast<size_t>(info_.key_len)
                         ? reinterpret_cast<const uint8_t*>(key.data())
                         : fit(key);
  if (info_.unique) {
    Tree::Pos p;
    if (!tree_.seek_prefix(k, static_cast<size_t>(info_.key_len), p)) return false;
    if (p.leaf && std::memcmp(p.leaf->key(p.index, info_.key_len), k, info_.key_len) == 0)
      return true;
  }
  return tree_.insert(k, recno);
}

bool Tag::remove(std::string_view key, uint32_t recno) {
  TagSession s(*this, true, "DELETE");
  if (!s.ok()) return false;
  bool found = false;
  if (!tree_.remove(fit(key), recno, found)) return false;
  if (!found && !info_.unique)
    return report(st_.errors(), err::kIndexMismatch, st_.path(), "DELETE");
  return true;
}

bool Tag::replace(std::string_view old_key, std::string_view new_key, uint32_t recno) {
  const size_t len = static_cast<size_t>(info_.key_len);
  if (old_key.substr(0, len) == new_key.substr(0, len) && old_key.size() == new_key.size())
    return true;
  TagSession s(*this, true, "REPLACE");
  return s.ok() && remove(old_key, recno) && insert(new_key, recno);
}

bool Tag::count(uint64_t& n) {
  n = 0;
  TagSession s(*this, false, "COUNT");
  return s.ok() && tree_.count(n);
}

}  // namespace qel::cdx
