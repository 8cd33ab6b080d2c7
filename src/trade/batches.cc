#include "trade/batches.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/vars/var_store.h"
#include "trade/stock_card.h"

namespace qel::trade {
namespace {

enum class Move { None, Consume, PutBack };

Move movement(const std::string& rdz, double il) {
  const auto in = [&](std::string_view list) {
    return !rdz.empty() && list.find(rdz) != std::string_view::npos;
  };
  if (il > 0 && in("FV,FR,RW,KW,DW,WZ,")) return Move::Consume;
  if (il < 0 && in("MM,PW,PZ")) return Move::Consume;
  if (il < 0 && in("FV,FR,RW,KW,DW,WZ,")) return Move::PutBack;
  return Move::None;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Record numbers of the goods' batches in tag order (order of receipt).
std::vector<uint32_t> batches_of(store::Session& s, double ind) {
  std::vector<uint32_t> out;
  if (!seek_index(s, "DSP", ind)) return out;
  while (!s.eof("DSP") && num(s, "DSP", "indeks") == ind) {
    out.push_back(s.recno("DSP"));
    s.skip(1, "DSP");
  }
  return out;
}

struct Walk {
  double left;         // quantity still to take or put back
  double covered = 0;  // quantity the batches took
  double cost = 0;     // cost total of what they took
};

// One batch: takes from it (consume) or refills it (put back), then its remainders.
void step(store::Session& s, Move m, Walk& w) {
  const double weszlo = num(s, "DSP", "weszlo"), cenaz = num(s, "DSP", "cenaz");
  double zeszlo = num(s, "DSP", "zeszlo"), zeszlo_l = num(s, "DSP", "zeszlo_l");
  double take = 0;
  if (m == Move::Consume) {
    const double stan = weszlo - zeszlo;
    take = w.left > 0 ? std::min(w.left, std::max(stan, 0.0)) : 0;
    zeszlo += take;
    zeszlo_l += take;
  } else {
    take = w.left > 0 ? std::min(w.left, std::max(zeszlo, 0.0)) : 0;  // never above weszlo
    zeszlo -= take;
    zeszlo_l -= take;
  }
  w.left = r3(w.left - take);
  w.covered += take;
  w.cost += std::fabs(cenaz * take);
  const double stan = r3(weszlo - zeszlo), stan_l = r3(num(s, "DSP", "weszlo_l") - zeszlo_l);
  if (take == 0 && stan == num(s, "DSP", "stan") && stan_l == num(s, "DSP", "stan_l")) return;
  s.replace("DSP", {{"zeszlo", Value(r3(zeszlo))},
                    {"zeszlo_l", Value(r3(zeszlo_l))},
                    {"stan", Value(stan)},
                    {"stan_l", Value(stan_l)}});
}

}  // namespace

double upd_dsp(Context& cx, const std::string& rdz, double ind, double il,
               const std::string& k_kt) {
  const Move m = movement(rdz, il);
  store::Session& s = *cx.session;
  if (m == Move::None || !is_open(s, "DSP")) return 0;
  AreaGuard guard(cx);
  PostingLock lock(cx);
  const bool contracts = var_flag(cx, "test_keb");
  const std::string kt = trimmed(k_kt);
  std::vector<uint32_t> recs = batches_of(s, ind);
  if (m == Move::PutBack) std::reverse(recs.begin(), recs.end());
  Walk w{std::fabs(il)};
  for (uint32_t rec : recs) {
    s.go(rec, "DSP");
    s.refresh_record("DSP");
    if (contracts && !kt.empty() && trimmed(txt(s, "DSP", "kontr_kat")) != kt) continue;
    step(s, m, w);
  }
  return w.covered > 0 ? r4(w.cost / w.covered) : 0;
}

bool contract_matches(const std::string& pattern, const std::string& code) {
  for (size_t i = 0; i < 7; ++i) {
    const char p = i < pattern.size() ? pattern[i] : ' ';
    const char c = i < code.size() ? code[i] : ' ';
    if (p != '?' && p != c) return false;
  }
  return true;
}

double test_ktk(Context& cx, double ind, const std::string& ktk) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  double sum = 0;
  for (uint32_t rec : batches_of(s, ind)) {
    s.go(rec, "DSP");
    if (!contract_matches(ktk, txt(s, "DSP", "kontr_kat"))) continue;
    sum += std::max(num(s, "DSP", "weszlo") - num(s, "DSP", "zeszlo"), 0.0);
  }
  return r3(sum);
}

double fun_dsp(Context& cx, const std::string& kt) {
  const vars::Array* a = cx.vars->array("tab_stan");
  if (!a) return 0;
  const size_t rows =
      std::min(static_cast<size_t>(std::max(var_num(cx, "max_dsp"), 0.0)), a->rows());
  for (size_t r = 1; r <= rows; ++r) {
    const Value* k = a->at(r, 1);
    if (k && *k == Value(kt)) {
      const Value* v = a->at(r, 2);
      return v ? v->number() : 0;
    }
  }
  return 0;
}

}  // namespace qel::trade
