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
  ahead_ = sorted(descending, unique);
  ahead_descending_ = descending;
  ahead_unique_ = unique;
  has_ahead_ = true;
}

std::vector<uint32_t> KeyList::sorted(bool descending, bool unique) const {
  // Sorting on the first 8 key bytes as one integer keeps the sort in cache;
  // the rest of the key is compared only on ties.
  struct Item {
    uint64_t head;
    uint32_t rec;
    uint32_t idx;
  };
  const size_t len = static_cast<size_t>(len_);
  std::vector<Item> items(size());
  for (size_t i = 0; i < items.size(); ++i) {
    const uint8_t* k = key(i);
    uint64_t h = 0;
    for (size_t b = 0; b < 8; ++b) h = (h << 8) | (b < len ? k[b] : 0);
    items[i] = {h, recs_[i], static_cast<uint32_t>(i)};
  }
  auto key_cmp = [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    return len > 8 ? std::memcmp(key(a.idx) + 8, key(b.idx) + 8, len - 8) : 0;
  };
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    const int c = key_cmp(a, b);
    return c != 0 ? c < 0 : a.rec < b.rec;
  });
  std::vector<uint32_t> out;
  out.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (unique && i > 0 && key_cmp(items[i - 1], items[i]) == 0) continue;
    out.push_back(items[i].idx);
  }
  if (descending) std::reverse(out.begin(), out.end());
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
