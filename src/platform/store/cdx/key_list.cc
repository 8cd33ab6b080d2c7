#include "platform/store/cdx/key_list.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace qel::cdx {

void KeyList::reserve(size_t n) {
  bytes_.reserve(n * static_cast<size_t>(len_));
  recs_.reserve(n);
}

void KeyList::add(std::string_view key, uint32_t recno) {
  const size_t len = static_cast<size_t>(len_);
  const size_t n = std::min(key.size(), len);
  bytes_.append(key.data(), n);
  bytes_.append(len - n, fill_);
  recs_.push_back(recno);
}

std::vector<uint32_t> KeyList::order(bool descending, bool unique) const {
  if (has_ahead_ && ahead_descending_ == descending && ahead_unique_ == unique) {
    has_ahead_ = false;
    return std::move(ahead_);
  }
  return sorted(descending, unique);
}

void KeyList::sort_ahead(bool descending, bool unique) {
  // The entries are laid out in tag order, so that the tree is built from
  // keys read one after another instead of all over the list.
  const std::vector<uint32_t> asc = ascending();
  const size_t len = static_cast<size_t>(len_);
  std::string bytes(asc.size() * len, '\0');
  std::vector<uint32_t> recs(asc.size());
  for (size_t i = 0; i < asc.size(); ++i) {
    std::memcpy(bytes.data() + i * len, key(asc[i]), len);
    recs[i] = recs_[asc[i]];
  }
  bytes_.swap(bytes);
  recs_.swap(recs);
  std::vector<uint32_t> in_order(asc.size());
  for (size_t i = 0; i < in_order.size(); ++i) in_order[i] = static_cast<uint32_t>(i);
  ahead_ = finish(in_order, descending, unique);
  ahead_descending_ = descending;
  ahead_unique_ = unique;
  has_ahead_ = true;
}

std::vector<uint32_t> KeyList::sorted(bool descending, bool unique) const {
  return finish(ascending(), descending, unique);
}

std::vector<uint32_t> KeyList::finish(const std::vector<uint32_t>& asc, bool descending,
                                      bool unique) const {
  const size_t len = static_cast<size_t>(len_);
  std::vector<uint32_t> out;
  out.reserve(asc.size());
  for (size_t i = 0; i < asc.size(); ++i) {
    if (unique && i > 0 && std::memcmp(key(asc[i - 1]), key(asc[i]), len) == 0) continue;
    out.push_back(asc[i]);
  }
  if (descending) std::reverse(out.begin(), out.end());
  return out;
}

std::vector<uint32_t> KeyList::ascending() const {
  // Sorting on the first 16 key bytes as two integers keeps the sort in
  // cache (keys of one table often share their first bytes); the rest of
  // the key is compared only on ties.
  struct Item {
    uint64_t head;
    uint64_t next;
    uint32_t rec;
    uint32_t idx;
  };
  const size_t len = static_cast<size_t>(len_);
  auto word = [len](const uint8_t* k, size_t from) {
    uint64_t h = 0;
    for (size_t b = from; b < from + 8; ++b) h = (h << 8) | (b < len ? k[b] : 0);
    return h;
  };
  std::vector<Item> items(size());
  for (size_t i = 0; i < items.size(); ++i) {
    const uint8_t* k = key(i);
    items[i] = {word(k, 0), word(k, 8), recs_[i], static_cast<uint32_t>(i)};
  }
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    if (len > 16) {
      const int c = std::memcmp(key(a.idx) + 16, key(b.idx) + 16, len - 16);
      if (c != 0) return c < 0;
    }
    return a.rec < b.rec;
  });
  std::vector<uint32_t> out(items.size());
  for (size_t i = 0; i < items.size(); ++i) out[i] = items[i].idx;
  return out;
}

void sort_ahead(const std::vector<SortJob>& jobs) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::min(jobs.size(), cores);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
      jobs[i].keys->sort_ahead(jobs[i].descending, jobs[i].unique);
  };
  if (threads <= 1) return work();
  std::vector<std::thread> pool;
  for (size_t i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace qel::cdx
