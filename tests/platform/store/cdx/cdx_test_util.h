// Helpers for the index tests: keys of a few shapes, walking a tag, a model
// of what a tag should hold.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/cdx/tag.h"

namespace qel::cdx::testing {

using Entry = std::pair<std::string, uint32_t>;

// Every entry of the tag, front to back.
inline std::vector<Entry> walk(Tag& t) {
  std::vector<Entry> out;
  Cursor c = t.cursor();
  for (bool on = c.first(); on; on = c.next()) out.emplace_back(std::string(c.key()), c.recno());
  return out;
}

// Every entry of the tag, back to front, returned in front-to-back order.
inline std::vector<Entry> walk_back(Tag& t) {
  std::vector<Entry> out;
  Cursor c = t.cursor();
  for (bool on = c.last(); on; on = c.prev()) out.emplace_back(std::string(c.key()), c.recno());
  std::reverse(out.begin(), out.end());
  return out;
}

// The order a tag keeps.
inline void sort_model(std::vector<Entry>& m, bool descending = false) {
  std::sort(m.begin(), m.end());
  if (descending) std::reverse(m.begin(), m.end());
}

// Puts a batch in tag order into the tree as one run, as appends do; the
// caller holds the write session.
inline bool insert_batch(Tag& t, const std::vector<Entry>& batch) {
  std::string keys;
  std::vector<uint32_t> recs;
  for (const Entry& e : batch) {
    keys += e.first;
    recs.push_back(e.second);
  }
  return t.tree().insert_run(reinterpret_cast<const uint8_t*>(keys.data()), recs.data(),
                             recs.size());
}

// A text key of `len` bytes: a name-like head and the number, blank filled.
inline std::string name_key(uint32_t n, int len) {
  static const char* heads[] = {"KOWALSKI", "NOWAK", "WIŚNIEWSKI", "ZIELIŃSKA", "AB", "A"};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %u", heads[n % 6], n / 6);
  std::string k(buf);
  k.resize(static_cast<size_t>(len), ' ');
  return k;
}

}  // namespace qel::cdx::testing
