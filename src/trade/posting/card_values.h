// The numbers of the current record of an alias (a stock card), changed in
// memory and written back in one replace, so that a posting writes each
// card once.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trade/trade_env.h"

namespace qel::trade {

class CardValues {
 public:
  explicit CardValues(store::Session& s, std::string alias = "MG")
      : s_(s), alias_(std::move(alias)) {
    v_.reserve(32);
    order_.reserve(32);
  }
  double operator[](std::string_view f) { return slot(f).v; }
  void set(std::string_view f, double x) {
    if (Slot* k = find(f))
      k->v = x;
    else
      put(Slot{std::string(f), number(f), x});
  }
  void add(std::string_view f, double x) { slot(f).v += x; }
  void add_all(std::initializer_list<const char*> fs, double x) {
    for (const char* f : fs) add(f, x);
  }
  // By name.
  Fields fields() const {
    Fields out;
    out.reserve(v_.size());
    for (uint16_t i : order_) out.emplace_back(v_[i].name, Value(v_[i].v));
    return out;
  }
  // The field numbers of fields(), in its order (-1: not known, to be found
  // by its name).
  std::vector<int> numbers() const {
    std::vector<int> out;
    out.reserve(v_.size());
    for (uint16_t i : order_) out.push_back(v_[i].at >= 0 ? v_[i].at : -1);
    return out;
  }
  bool write() { return s_.replace(alias_, fields()); }

 private:
  static constexpr int kUnknown = -2;
  struct Slot {
    std::string name;
    int at;  // the field's number in the table, -1 when it has none
    double v;
  };
  // A card's posting touches some thirty fields: a plain list, looked
  // through, costs less than a tree of them; handed out in name order.
  Slot* find(std::string_view f) {
    for (Slot& k : v_)
      if (k.name == f) return &k;
    return nullptr;
  }
  Slot& put(Slot k) {
    // Its place in name order kept as an index: no slot moves.
    auto at = std::lower_bound(order_.begin(), order_.end(), k.name,
                               [&](uint16_t i, const std::string& n) { return v_[i].name < n; });
    order_.insert(at, static_cast<uint16_t>(v_.size()));
    v_.push_back(std::move(k));
    return v_.back();
  }
  Slot& slot(std::string_view f) {
    if (Slot* k = find(f)) return *k;
    return put(read(f));
  }
  // The field of the current record as num() reads it (0 when not there),
  // its number found once.
  Slot read(std::string_view f) {
    if (area_ == 0) area_ = s_.area_of(alias_);  // the alias looked up once
    store::WorkArea* wa = area_ > 0 ? s_.area(area_) : nullptr;
    if (!wa) return {std::string(f), kUnknown, 0};
    const int at = number_of(*wa, f);
    if (at < 0 || wa->eof || wa->table->recno() == 0) return {std::string(f), at, 0};
    wa->table->get_into(at, got_);
    return {std::string(f), at, got_.number()};
  }
  // The field's number without reading it (a value set, not added to).
  int number(std::string_view f) {
    if (area_ == 0) area_ = s_.area_of(alias_);
    store::WorkArea* wa = area_ > 0 ? s_.area(area_) : nullptr;
    return wa ? number_of(*wa, f) : kUnknown;
  }
  // A posting reads the same fields of its cards in the same order card
  // after card: their numbers are kept, in that order, while the tables
  // open stay as they are (the session's layout) and the alias in its area.
  int number_of(store::WorkArea& wa, std::string_view f) {
    struct Known {
      uint64_t layout = 0;
      int area = 0;
      std::vector<std::pair<std::string, int>> at;
    };
    static thread_local Known known;
    if (known.layout != s_.layout() || known.area != area_) known = {s_.layout(), area_, {}};
    if (next_ < known.at.size() && known.at[next_].first == f) return known.at[next_++].second;
    for (size_t k = 0; k < known.at.size(); ++k)
      if (known.at[k].first == f) {
        next_ = k + 1;
        return known.at[k].second;
      }
    const int at = wa.table->field_index(f);
    if (known.at.size() < 64) known.at.emplace_back(std::string(f), at);
    next_ = known.at.size();
    return at;
  }

  store::Session& s_;
  std::string alias_;
  int area_ = 0;
  size_t next_ = 0;  // where the next field read is expected among the numbers kept
  std::vector<Slot> v_;
  std::vector<uint16_t> order_;  // v_ by name
  Value got_;                    // the last field read, its room kept
};

// The closing step of a posting on the stock card: the fields rounded as the
// card stores them, the average cost (`cost_decimals` places) taken while
// there is stock, and the value of a zero stock moved into the differences.
// `round_reserved` also rounds `stan_dp` to its 3 places.
void close_card(CardValues& k, int cost_decimals, bool round_reserved);

}  // namespace qel::trade
