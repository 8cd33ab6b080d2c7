// The numbers of the current record of an alias (a stock card), changed in
// memory and written back in one replace, so that a posting writes each
// card once.
#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trade/trade_env.h"

namespace qel::trade {

class CardValues {
 public:
  explicit CardValues(store::Session& s, std::string alias = "MG")
      : s_(s), alias_(std::move(alias)) {}
  double operator[](std::string_view f) {
    auto it = v_.find(f);
    if (it == v_.end()) it = v_.emplace(std::string(f), read(f)).first;
    return it->second.v;
  }
  void set(std::string_view f, double x) {
    auto it = v_.find(f);
    if (it == v_.end())
      v_.emplace(std::string(f), Slot{kUnknown, x});
    else
      it->second.v = x;
  }
  void add(std::string_view f, double x) {
    auto it = v_.find(f);
    if (it == v_.end()) it = v_.emplace(std::string(f), read(f)).first;
    it->second.v += x;
  }
  void add_all(std::initializer_list<const char*> fs, double x) {
    for (const char* f : fs) add(f, x);
  }
  Fields fields() const {
    Fields out;
    out.reserve(v_.size());
    for (const auto& [k, x] : v_) out.emplace_back(k, Value(x.v));
    return out;
  }
  // The field numbers of fields(), in its order (-1: not known, to be found
  // by its name).
  std::vector<int> numbers() const {
    std::vector<int> out;
    out.reserve(v_.size());
    for (const auto& [k, x] : v_) out.push_back(x.at >= 0 ? x.at : -1);
    return out;
  }
  bool write() { return s_.replace(alias_, fields()); }

 private:
  static constexpr int kUnknown = -2;
  struct Slot {
    int at;  // the field's number in the table, -1 when it has none
    double v;
  };
  // The field of the current record as num() reads it (0 when not there),
  // its number found once.
  Slot read(std::string_view f) {
    store::WorkArea* wa = s_.area(alias_);
    if (!wa) return {kUnknown, 0};
    const int at = wa->table->field_index(f);
    if (at < 0 || wa->eof || wa->table->recno() == 0) return {at, 0};
    return {at, wa->table->get(at).number()};
  }

  store::Session& s_;
  std::string alias_;
  std::map<std::string, Slot, std::less<>> v_;
};

// The closing step of a posting on the stock card: the fields rounded as the
// card stores them, the average cost (`cost_decimals` places) taken while
// there is stock, and the value of a zero stock moved into the differences.
// `round_reserved` also rounds `stan_dp` to its 3 places.
void close_card(CardValues& k, int cost_decimals, bool round_reserved);

}  // namespace qel::trade
