/*
 * Finds pages by page number and walks them through a packed list, each page's slot tying the two
 * together; dropped buffers are reused.
 */
#include "platform/store/cdx/page_cache.h"

#include <algorithm>

namespace qel::cdx {

namespace {
constexpr size_t kMaxSpare = 1024;
}

RawPage& PageCache::put(uint32_t offset) {
  const size_t p = offset / kPageSize;
  // Growing by half keeps resizes rare: at 100 slots, page 100 makes 150.
  if (p >= slots_.size()) slots_.resize(std::max(p + 1, slots_.size() * 3 / 2));
  if (!slots_[p]) {
    if (spare_.empty()) {
      slots_[p] = std::make_unique<RawPage>();
    } else {
      slots_[p] = std::move(spare_.back());
      spare_.pop_back();
    }
    RawPage& r = *slots_[p];
    r.dirty = false;
    r.ours = false;
    r.offset = offset;
    r.slot = static_cast<uint32_t>(dense_.size());
    dense_.push_back(&r);
  }
  // The caller fills or overwrites the bytes.
  changed(*slots_[p]);
  return *slots_[p];
}

void PageCache::drop(uint32_t offset) {
  const size_t p = offset / kPageSize;
  if (p >= slots_.size() || !slots_[p]) return;
  RawPage* last = dense_.back();
  // The last page fills the hole: dropping slot 2 of 5 moves slot 4 there.
  last->slot = slots_[p]->slot;
  dense_[last->slot] = last;
  dense_.pop_back();
  if (spare_.size() < kMaxSpare) spare_.push_back(std::move(slots_[p]));
  slots_[p].reset();
}

void PageCache::clear() {
  // Goes from the back, so each drop just pops the tail.
  each([&](RawPage& r) { drop(r.offset); });
}

}  // namespace qel::cdx
