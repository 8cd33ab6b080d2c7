// Row positions of a sequence read on demand: which record is the n-th row,
// and the other way round, without walking the whole sequence. A grid over
// a million records asks for a screenful at the top, at the end or at a
// point of the scroll bar; this answers each with a few steps.
//
// What is exact and what is estimated:
// - Rows reached by stepping from the first row are exact (the "top run").
// - Rows reached by stepping back from the last row are counted from the
//   end: exact when the count is, else off by as much as the count.
// - A row far from both (a jump of the scroll bar, a record found by a
//   seek) is placed where the sequence estimates it (record number, or the
//   key's place between the first and the last key); rows stepped from it
//   keep that guess (the "floating run"). There is one floating run; a new
//   jump replaces it.
// - The count is the sequence's estimate (an upper bound: hidden records
//   are counted) until the top run reaches the end or meets a run that
//   did; then it is exact.
// - When runs meet, the guess gives way: the floating run is moved to join
//   the top run, and dropped when it proves wrong (it lies over rows the
//   top run walked without meeting them). A floating run is
//   trusted right after the top run only once the top run stepped into it.
//   Positions handed out before may then name other records; the grid
//   reads them again at its next refresh.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qel::ui {

// The visible records of a sequence, one step at a time; 0 means none.
class RowSequence {
 public:
  virtual ~RowSequence() = default;
  virtual uint32_t first() = 0;
  virtual uint32_t last() = 0;
  virtual uint32_t next(uint32_t rec) = 0;
  virtual uint32_t prev(uint32_t rec) = 0;
  // Rows at most (hidden records may be counted); `exact` when there are none.
  virtual int64_t estimated_count(bool& exact) = 0;
  // A visible record near `fraction` (0..1) of the sequence.
  virtual uint32_t near_fraction(double fraction) = 0;
  // Where `rec` lies in the sequence, as a fraction 0..1.
  virtual double fraction_of(uint32_t rec) = 0;
};

class RowPositions {
 public:
  // Rows further than this from every known row are jumped to, not walked.
  static constexpr int64_t kJump = 256;
  // How far a record of unknown position is looked around for known rows.
  static constexpr int64_t kNear = 64;

  explicit RowPositions(RowSequence& seq) : seq_(seq) {}

  // Forgets every position and counts again.
  void reset();
  int64_t count();
  bool count_exact() const { return exact_; }
  // The record at row `pos` (0-based); 0 outside the rows.
  uint32_t record_at(int64_t pos);
  // The row of visible record `rec`; -1 for 0.
  int64_t position_of(uint32_t rec);

  // For tests: how many rows the top run and the floating run hold.
  int64_t top_rows() const { return static_cast<int64_t>(top_.size()); }
  int64_t floating_rows() const { return static_cast<int64_t>(float_.size()); }
  // Every row whose record is known, as (row, record), in no order.
  std::vector<std::pair<int64_t, uint32_t>> known_rows() const;

 private:
  static constexpr int64_t kNone = -1;

  // Record -> number, open addressing (records count from 1, 0 is a free
  // slot). A refresh empties it for every page a grid shows: only the slots
  // taken are freed and the room stays, so a page allocates nothing.
  class RecordIndex {
   public:
    // Asked at every step of a walk: here, to be inlined.
    const int64_t* find(uint32_t rec) const {
      if (taken_.empty()) return nullptr;
      for (size_t i = slot_of(rec);; i = (i + 1) & (keys_.size() - 1)) {
        if (keys_[i] == rec) return &values_[i];
        if (keys_[i] == 0) return nullptr;
      }
    }
    void set(uint32_t rec, int64_t value);
    void clear();

   private:
    size_t slot_of(uint32_t rec) const { return (rec * 2654435761u) & (keys_.size() - 1); }
    void grow();
    std::vector<uint32_t> keys_;
    std::vector<int64_t> values_;
    std::vector<uint32_t> taken_;  // the slots in use, for clear()
  };

  void ensure_counted() {
    if (!counted_) count_afresh();
  }
  void count_afresh();
  // Asked at every step of a walk.
  int64_t top_pos(uint32_t rec) const {
    const int64_t* p = top_index_.find(rec);
    return p ? *p : kNone;
  }
  int64_t float_pos(uint32_t rec) const {
    const int64_t* p = float_index_.find(rec);
    return p ? float_lo_ + *p - front_ord_ : kNone;
  }
  int64_t known(uint32_t rec) const {  // kNone when unknown
    const int64_t p = top_pos(rec);
    return p != kNone ? p : float_pos(rec);
  }
  // 0 when unknown; asked for every row painted.
  uint32_t at(int64_t pos) const {
    if (static_cast<uint64_t>(pos) < top_.size()) return top_[static_cast<size_t>(pos)];
    const int64_t i = pos - float_lo_;
    if (i >= 0 && static_cast<uint64_t>(i) < float_.size()) return float_[static_cast<size_t>(i)];
    return 0;
  }
  int64_t top_end() const { return static_cast<int64_t>(top_.size()); }
  int64_t float_end() const { return float_lo_ + static_cast<int64_t>(float_.size()); }

  void push_top(uint32_t rec);
  void push_float_back(uint32_t rec);
  void push_float_front(uint32_t rec);
  void start_float(uint32_t rec, int64_t pos, bool at_end);
  void drop_float();
  void shift_float(int64_t by);
  void merge_float();
  void settle();

  // One step of a run; false when it cannot go on (end, join, damage).
  bool grow_top();
  bool grow_float_back();
  bool grow_float_front();
  // A floating run ending at the last row; false when the sequence is empty.
  bool start_at_end();
  bool jump(int64_t pos);
  // Walks the run nearest to `pos` towards it (or jumps, once).
  void approach(int64_t pos, bool& allow_jump);
  void reach_from_top(int64_t pos);
  void reach_in_float(int64_t pos);

  enum class Run { Top, FloatBack, FloatFront };
  bool grow_until(uint32_t rec, int64_t steps, Run run);
  // A known row or an end within kNear steps of `rec`: its row is counted from there.
  bool find_behind(uint32_t rec);
  bool find_ahead(uint32_t rec);

  // The floating run's records, grown at both ends: two vectors (the front
  // one reversed) keep their room from page to page, and a row is found
  // without a deque's block arithmetic (a grid asks for every row it paints).
  class RunRecords {
   public:
    void push_back(uint32_t rec) { back_.push_back(rec); }
    void push_front(uint32_t rec) { front_.push_back(rec); }
    uint32_t operator[](size_t i) const {
      return i < front_.size() ? front_[front_.size() - 1 - i] : back_[i - front_.size()];
    }
    size_t size() const { return front_.size() + back_.size(); }
    bool empty() const { return front_.empty() && back_.empty(); }
    uint32_t front() const { return front_.empty() ? back_.front() : front_.back(); }
    uint32_t back() const { return back_.empty() ? front_.front() : back_.back(); }
    void clear() {
      front_.clear();
      back_.clear();
    }

   private:
    std::vector<uint32_t> front_, back_;
  };

  RowSequence& seq_;
  bool counted_ = false;
  bool exact_ = false;
  int64_t count_ = 0;
  std::vector<uint32_t> top_;
  RecordIndex top_index_;
  RunRecords float_;
  RecordIndex float_index_;  // ordinal; row = float_lo_ + ord - front_ord_
  int64_t float_lo_ = 0;
  int64_t front_ord_ = 0;
  bool float_at_end_ = false;
};

}  // namespace qel::ui
