#include "platform/store/slice_hold.h"

#include <utility>

#include "platform/store/index_set.h"

namespace qel::store {

SliceHold::SliceHold(Session& s, uint32_t steps, std::vector<std::string> locked)
    : s_(s), steps_(steps == 0 ? 1 : steps), aliases_(std::move(locked)) {
  take();
}

SliceHold::~SliceHold() {
  release();
}

void SliceHold::take() {
  if (taken_) return;
  held_ = true;
  // The tables' locks before the reads' hold: a hold is never kept while
  // waiting for another station.
  for (const std::string& a : aliases_) {
    if (!is_open(s_, a)) continue;
    locks_.push_back(std::make_unique<FileLock>(s_, a));
    held_ = held_ && locks_.back()->held();
    if (WorkArea* wa = s_.area(a); wa && wa->indexes && locks_.back()->held())
      wa->indexes->hold_writes(true);
  }
  s_.hold_reads(true);
  taken_ = true;
  done_ = 0;
}

void SliceHold::release() {
  if (!taken_) return;
  s_.hold_reads(false);
  for (const std::string& a : aliases_)
    if (WorkArea* wa = is_open(s_, a) ? s_.area(a) : nullptr; wa && wa->indexes)
      wa->indexes->hold_writes(false);
  for (auto it = locks_.rbegin(); it != locks_.rend(); ++it) it->reset();
  locks_.clear();
  taken_ = false;
}

void SliceHold::step() {
  if (!taken_) return take();
  if (++done_ < steps_) return;
  release();
  take();
}

void SliceHold::pause() {
  release();
}

}  // namespace qel::store
