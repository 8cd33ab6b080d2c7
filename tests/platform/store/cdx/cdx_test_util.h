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

// Record numbers past 65535 now and then (every `every`-th): entries get
// wider.
inline uint32_t wide_now_and_then(uint32_t n, uint32_t every) {
  return n % every == 0 ? 70000 + n : n;
}

// Inserts key(n) for record rec(n), n = 1..count, into the tag and the
// model; after every `remove_every`-th (0: none) an entry of the model
// picked by `rng` is removed from both. False at the first refusal.
template <class Key, class Rec, class Rng>
bool insert_removing(Tag& t, std::vector<Entry>& model, uint32_t count, Key key, Rec rec,
                     uint32_t remove_every, Rng& rng) {
  for (uint32_t n = 1; n <= count; ++n) {
    const std::string k = key(n);
    if (!t.insert(k, rec(n))) return false;
    model.emplace_back(k, rec(n));
    if (remove_every != 0 && n % remove_every == 0) {
      const size_t victim = rng() % model.size();
      if (!t.remove(model[victim].first, model[victim].second)) return false;
      model.erase(model.begin() + static_cast<long>(victim));
    }
  }
  return true;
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
