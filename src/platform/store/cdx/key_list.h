// Keys and record numbers gathered for building a tag in one go, kept in
// one flat buffer (no allocation per key). Keys are cut or filled to the
// key length with the tag's fill byte as they are added.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::cdx {

class KeyList {
 public:
  KeyList(int key_len, char fill) : len_(key_len), fill_(fill) {}

  int key_len() const { return len_; }
  char fill() const { return fill_; }
  void reserve(size_t n);
  void add(std::string_view key, uint32_t recno);
  size_t size() const { return recs_.size(); }
  const uint8_t* key(size_t i) const {
    return reinterpret_cast<const uint8_t*>(bytes_.data()) + i * static_cast<size_t>(len_);
  }
  uint32_t recno(size_t i) const { return recs_[i]; }

  // Entry numbers in tag order (key bytes, then record number; all reversed
  // when descending). For a unique tag only the lowest record number of each
  // key stays. An order worked out ahead for the same options is handed over
  // (once) instead of sorting again.
  std::vector<uint32_t> order(bool descending, bool unique) const;
  // Works the order out now, for order() to hand over later; the entries
  // are put in that order meanwhile (entry numbers change).
  void sort_ahead(bool descending, bool unique);

 private:
  std::vector<uint32_t> sorted(bool descending, bool unique) const;
  // Entry numbers in ascending (key, record number) order.
  std::vector<uint32_t> ascending() const;
  // An ascending order cut to one entry per key when unique, reversed when descending.
  std::vector<uint32_t> finish(const std::vector<uint32_t>& asc, bool descending,
                               bool unique) const;

  int len_;
  char fill_;
  std::string bytes_;
  std::vector<uint32_t> recs_;
  mutable std::vector<uint32_t> ahead_;
  mutable bool has_ahead_ = false;
  bool ahead_descending_ = false;
  bool ahead_unique_ = false;
};

// The lists' orders worked out ahead, on as many threads as there are
// lists and cores for them (each list is sorted by one thread).
struct SortJob {
  KeyList* keys = nullptr;
  bool descending = false;
  bool unique = false;
};
void sort_ahead(const std::vector<SortJob>& jobs);

}  // namespace qel::cdx
