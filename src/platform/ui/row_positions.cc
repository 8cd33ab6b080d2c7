#include "platform/ui/row_positions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qel::ui {

namespace {
constexpr int64_t kFar = std::numeric_limits<int64_t>::max();
// Each round walks one run; a few always suffice unless the data changed
// under the walk, and then a blank row is better than a long search.
constexpr int kRounds = 8;
}  // namespace

void RowPositions::reset() {
  counted_ = false;
  top_.clear();
  top_index_.clear();
  drop_float();
}

void RowPositions::count_afresh() {
  counted_ = true;
  bool exact = false;
  count_ = std::max<int64_t>(0, seq_.estimated_count(exact));
  exact_ = exact;
  // A short sequence is walked through at once: a grid of a few lines with
  // one hidden (a document line removed) shows no blank row at its end.
  if (!exact_ && count_ <= kJump)
    for (int64_t steps = 0; steps <= count_ + kJump && grow_top(); ++steps) {
    }
}

int64_t RowPositions::count() {
  ensure_counted();
  return count_;
}

// --- what is known

void RowPositions::RecordIndex::set(uint32_t rec, int64_t value) {
  if (2 * (taken_.size() + 1) > keys_.size()) grow();
  size_t i = slot_of(rec);
  while (keys_[i] != 0 && keys_[i] != rec) i = (i + 1) & (keys_.size() - 1);
  if (keys_[i] == 0) {
    keys_[i] = rec;
    taken_.push_back(static_cast<uint32_t>(i));
  }
  values_[i] = value;
}

void RowPositions::RecordIndex::clear() {
  for (uint32_t i : taken_) keys_[i] = 0;
  taken_.clear();
}

void RowPositions::RecordIndex::grow() {
  std::vector<uint32_t> keys = std::move(keys_);
  std::vector<int64_t> values = std::move(values_);
  const std::vector<uint32_t> taken = std::move(taken_);
  keys_.assign(keys.empty() ? 64 : 2 * keys.size(), 0);
  values_.assign(keys_.size(), 0);
  taken_.clear();
  taken_.reserve(keys_.size() / 2);
  for (uint32_t i : taken) set(keys[i], values[i]);
}

std::vector<std::pair<int64_t, uint32_t>> RowPositions::known_rows() const {
  std::vector<std::pair<int64_t, uint32_t>> out;
  for (size_t i = 0; i < top_.size(); ++i) out.emplace_back(static_cast<int64_t>(i), top_[i]);
  for (size_t i = 0; i < float_.size(); ++i)
    out.emplace_back(float_lo_ + static_cast<int64_t>(i), float_[i]);
  return out;
}

// --- runs

void RowPositions::push_top(uint32_t rec) {
  top_index_.set(rec, top_end());
  top_.push_back(rec);
}

void RowPositions::push_float_back(uint32_t rec) {
  float_index_.set(rec, front_ord_ + static_cast<int64_t>(float_.size()));
  float_.push_back(rec);
}

void RowPositions::push_float_front(uint32_t rec) {
  --front_ord_;
  --float_lo_;
  float_index_.set(rec, front_ord_);
  float_.push_front(rec);
}

void RowPositions::start_float(uint32_t rec, int64_t pos, bool at_end) {
  drop_float();
  float_lo_ = pos;
  push_float_back(rec);
  float_at_end_ = at_end;
}

void RowPositions::drop_float() {
  float_.clear();
  float_index_.clear();
  float_lo_ = 0;
  front_ord_ = 0;
  float_at_end_ = false;
}

void RowPositions::shift_float(int64_t by) {
  float_lo_ += by;
  // Only data changed under the walk can push rows past the counted end.
  if (float_end() > count_) {
    count_ = float_end();
    exact_ = false;
  }
}

// The floating run starts right after the top run: it becomes part of it.
void RowPositions::merge_float() {
  bool complete = float_at_end_;
  for (size_t i = 0; i < float_.size(); ++i) {
    const uint32_t rec = float_[i];
    if (top_index_.find(rec)) {
      complete = false;
      break;
    }
    push_top(rec);
  }
  drop_float();
  if (complete) {
    count_ = top_end();
    exact_ = true;
  }
}

bool RowPositions::grow_top() {
  const int64_t p = top_end();
  const uint32_t r = top_.empty() ? seq_.first() : seq_.next(top_.back());
  if (r == 0) {
    count_ = p;
    exact_ = true;
    drop_float();
    return false;
  }
  if (int64_t q = float_pos(r); q != kNone) {
    float_lo_ += p - q;  // the guess gives way
    merge_float();
    return true;
  }
  if (top_index_.find(r)) return false;  // a loop: the data changed under us
  // The guess lies over true rows without meeting them: it was wrong.
  if (!float_.empty() && float_lo_ <= p) drop_float();
  push_top(r);
  if (top_end() > count_) {
    count_ = top_end();
    exact_ = false;
  }
  settle();
  return true;
}

bool RowPositions::grow_float_back() {
  const uint32_t r = seq_.next(float_.back());
  if (r == 0) {
    shift_float(count_ - float_end());
    float_at_end_ = true;
    return false;
  }
  if (known(r) != kNone) return false;
  push_float_back(r);
  if (float_end() > count_) shift_float(0);
  return true;
}

bool RowPositions::grow_float_front() {
  const uint32_t r = seq_.prev(float_.front());
  if (r == 0) {  // the front is the first row
    if (!top_.empty()) {
      drop_float();
      return false;
    }
    float_lo_ = 0;
    merge_float();
    return false;
  }
  if (int64_t q = top_pos(r); q != kNone) {
    if (q + 1 != top_end()) {
      drop_float();
      return false;
    }
    float_lo_ = top_end();
    merge_float();
    return false;
  }
  if (float_pos(r) != kNone) return false;
  if (float_lo_ - 1 < top_end()) {  // placed too early: the guess goes
    drop_float();
    return false;
  }
  push_float_front(r);
  settle();
  return !float_.empty();
}

// A floating run right after the top run is trusted only once the top run
// has stepped into it; otherwise rows between them would be skipped.
void RowPositions::settle() {
  if (!float_.empty() && float_lo_ <= top_end()) grow_top();
}

bool RowPositions::start_at_end() {
  const uint32_t r = seq_.last();
  if (r == 0) {
    count_ = 0;
    exact_ = true;
    top_.clear();
    top_index_.clear();
    drop_float();
    return false;
  }
  if (int64_t q = top_pos(r); q != kNone) {
    count_ = q + 1;
    exact_ = true;
    drop_float();
    return true;
  }
  if (int64_t q = float_pos(r); q != kNone) {
    shift_float(count_ - 1 - q);
  } else {
    start_float(r, std::max(count_ - 1, top_end()), false);
    if (float_end() > count_) shift_float(0);
  }
  float_at_end_ = true;
  settle();
  return true;
}

bool RowPositions::jump(int64_t pos) {
  const double f = count_ > 1 ? static_cast<double>(pos) / static_cast<double>(count_ - 1) : 0;
  const uint32_t r = seq_.near_fraction(f);
  if (r == 0 || known(r) != kNone) return false;
  start_float(r, pos, false);
  return true;
}

void RowPositions::reach_from_top(int64_t pos) {
  while (top_end() <= pos && grow_top()) {
  }
}

void RowPositions::reach_in_float(int64_t pos) {
  if (pos < float_lo_) {
    while (!float_.empty() && float_lo_ > pos && grow_float_front()) {
    }
  } else {
    while (!float_.empty() && float_end() <= pos && grow_float_back()) {
    }
  }
}

void RowPositions::approach(int64_t pos, bool& allow_jump) {
  // The row right after the floating run, past the top run's next one (a
  // page read down): nearest to the floating run, whatever the rest.
  if (!float_.empty() && pos == float_end() && pos > top_end()) {
    grow_float_back();
    return;
  }
  const int64_t from_top = pos - top_end() + 1;
  int64_t from_float = kFar;
  if (!float_.empty()) from_float = pos < float_lo_ ? float_lo_ - pos : pos - float_end() + 1;
  const int64_t from_end = float_at_end_ ? kFar : count_ - pos;
  const int64_t best = std::min({from_top, from_float, from_end});
  if (best > kJump && allow_jump) {
    allow_jump = false;
    if (jump(pos)) return;
  }
  if (best == from_top)
    reach_from_top(pos);
  else if (best == from_float)
    reach_in_float(pos);
  else
    start_at_end();
}

uint32_t RowPositions::record_at(int64_t pos) {
  ensure_counted();
  bool allow_jump = true;
  for (int round = 0; round < kRounds; ++round) {
    if (pos < 0 || pos >= count_) return 0;
    if (uint32_t r = at(pos)) return r;
    approach(pos, allow_jump);
  }
  return at(pos);
}

// --- the row of a record

bool RowPositions::grow_until(uint32_t rec, int64_t steps, Run run) {
  for (int64_t i = 0; i < steps && known(rec) == kNone; ++i) {
    bool more = run == Run::Top         ? grow_top()
                : run == Run::FloatBack ? !float_.empty() && grow_float_back()
                                        : !float_.empty() && grow_float_front();
    if (!more) break;
  }
  return known(rec) != kNone;
}

bool RowPositions::find_behind(uint32_t rec) {
  uint32_t r = rec;
  for (int64_t k = 1; k <= kNear; ++k) {
    r = seq_.prev(r);
    if (r == 0) return top_.empty() && grow_until(rec, k, Run::Top);
    if (top_pos(r) != kNone) return grow_until(rec, k, Run::Top);
    if (float_pos(r) != kNone) return grow_until(rec, k, Run::FloatBack);
  }
  return false;
}

bool RowPositions::find_ahead(uint32_t rec) {
  uint32_t r = rec;
  for (int64_t k = 1; k <= kNear; ++k) {
    r = seq_.next(r);
    if (r == 0) return start_at_end() && grow_until(rec, k, Run::FloatFront);
    if (float_pos(r) != kNone) return grow_until(rec, k, Run::FloatFront);
    if (top_pos(r) != kNone) return false;
  }
  return false;
}

int64_t RowPositions::position_of(uint32_t rec) {
  ensure_counted();
  if (rec == 0) return -1;
  if (int64_t q = known(rec); q != kNone) return q;
  if (find_behind(rec) || find_ahead(rec)) return known(rec);
  // Nothing known around it: placed by the sequence's estimate, and at
  // least kNear rows after the top run, which it did not meet.
  const double f = std::clamp(seq_.fraction_of(rec), 0.0, 1.0);
  int64_t pos = std::llround(f * static_cast<double>(std::max<int64_t>(count_ - 1, 0)));
  pos = std::max(pos, top_end() + kNear);
  start_float(rec, pos, false);
  if (float_end() > count_) shift_float(0);
  return pos;
}

}  // namespace qel::ui
