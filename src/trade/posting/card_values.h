// The numbers of the current record of an alias (a stock card), changed in
// memory and written back in one replace, so that a posting writes each
// card once.
#pragma once
#include <initializer_list>
#include <map>
#include <string>

#include "trade/trade_env.h"

namespace qel::trade {

class CardValues {
 public:
  explicit CardValues(store::Session& s, std::string alias = "MG") : s_(s), alias_(alias) {}
  double operator[](const std::string& f) {
    auto it = v_.find(f);
    if (it == v_.end()) it = v_.emplace(f, num(s_, alias_, f)).first;
    return it->second;
  }
  void set(const std::string& f, double x) { v_[f] = x; }
  void add(const std::string& f, double x) { set(f, (*this)[f] + x); }
  void add_all(std::initializer_list<const char*> fs, double x) {
    for (const char* f : fs) add(f, x);
  }
  Fields fields() const {
    Fields out;
    for (const auto& [k, x] : v_) out.emplace_back(k, Value(x));
    return out;
  }
  bool write() { return s_.replace(alias_, fields()); }

 private:
  store::Session& s_;
  std::string alias_;
  std::map<std::string, double> v_;
};

// The closing step of a posting on the stock card: the fields rounded as the
// card stores them, the average cost (`cost_decimals` places) taken while
// there is stock, and the value of a zero stock moved into the differences.
// `round_reserved` also rounds `stan_dp` to its 3 places.
void close_card(CardValues& k, int cost_decimals, bool round_reserved);

}  // namespace qel::trade
