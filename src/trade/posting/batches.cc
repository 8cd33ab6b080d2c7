#include "trade/posting/batches.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/vars/var_store.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/stock_card.h"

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

// One batch as the walk read it, and the fields it reads, resolved once.
struct Batch {
  uint32_t recno = 0;
  double weszlo = 0, zeszlo = 0, weszlo_l = 0, zeszlo_l = 0, stan = 0, stan_l = 0, cenaz = 0;
  std::string kontr_kat;
};

class BatchReader {
 public:
  explicit BatchReader(const store::Table& t) : t_(t) {}
  // The fields lie on several cache lines of a record met for the first time:
  // asked for at once, they arrive together instead of one after another.
  void prefetch() const {
    const std::string_view rec = t_.raw();
    for (size_t at = 0; at < rec.size(); at += 64) __builtin_prefetch(rec.data() + at);
  }
  double indeks() const { return n(indeks_); }
  // The contract code only when asked for: most walks never look at it.
  Batch read(bool code) const {
    return {t_.recno(),
            n(weszlo_),
            n(zeszlo_),
            n(weszlo_l_),
            n(zeszlo_l_),
            n(stan_),
            n(stan_l_),
            n(cenaz_),
            code && kontr_kat_ >= 0 ? t_.get(kontr_kat_).text() : std::string()};
  }

 private:
  double n(int f) const { return f < 0 ? 0 : t_.get(f).number(); }
  const store::Table& t_;
  const int indeks_ = t_.field_index("indeks"), weszlo_ = t_.field_index("weszlo"),
            zeszlo_ = t_.field_index("zeszlo"), weszlo_l_ = t_.field_index("weszlo_l"),
            zeszlo_l_ = t_.field_index("zeszlo_l"), stan_ = t_.field_index("stan"),
            stan_l_ = t_.field_index("stan_l"), cenaz_ = t_.field_index("cenaz"),
            kontr_kat_ = t_.field_index("kontr_kat");
};

// Visits the goods' batches in tag order (order of receipt), each read once
// as the walk loads it, with that record current; `fn` may change it.
// `code`: whether fn looks at kontr_kat.
void each_batch(store::Session& s, double ind, bool code,
                const std::function<void(const Batch&)>& fn) {
  const int area = s.area_of("DSP");
  store::WorkArea* wa = s.area(area);
  if (!wa || !seek_index(s, "DSP", ind)) return;
  const AreaGuard selected(s, area);  // each step moves the current area, with no lookup by name
  const BatchReader r(*wa->table);
  while (!wa->eof && (r.prefetch(), r.indeks() == ind)) {
    fn(r.read(code));
    if (s.current() != area) s.select(area);  // an error handler in fn may select another
    s.skip(1);
  }
}

struct Walk {
  double left;         // quantity still to take or put back
  double covered = 0;  // quantity the batches took
  double cost = 0;     // cost total of what they took
};

// One batch: takes from it (consume) or refills it (put back), then its
// remainders. The fields to write; none when nothing changes.
Fields step(Move m, const Batch& b, Walk& w) {
  double zeszlo = b.zeszlo, zeszlo_l = b.zeszlo_l;
  double take = 0;
  if (m == Move::Consume) {
    const double stan = b.weszlo - zeszlo;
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
  w.cost += std::fabs(b.cenaz * take);
  const double stan = r3(b.weszlo - zeszlo), stan_l = r3(b.weszlo_l - zeszlo_l);
  if (take == 0 && stan == b.stan && stan_l == b.stan_l) return {};
  return {{"zeszlo", Value(r3(zeszlo))},
          {"zeszlo_l", Value(r3(zeszlo_l))},
          {"stan", Value(stan)},
          {"stan_l", Value(stan_l)}};
}

}  // namespace

// Consumption changes each batch as the walk reaches it. A put-back walks
// newest first: the batches are read in the one walk and only those that
// change are gone to again. Under the DSP file lock what was read stays true.
double upd_dsp(Context& cx, const std::string& rdz, double ind, double il,
               const std::string& k_kt) {
  const Move m = movement(rdz, il);
  store::Session& s = *cx.session;
  if (m == Move::None || !is_open(s, "DSP")) return 0;
  AreaGuard guard(cx);
  PostingLock lock(cx);
  if (!lock.held()) return 0;
  const bool contracts = var_flag(cx, "test_keb");
  const std::string kt = trimmed(k_kt);
  const auto skipped = [&](const Batch& b) {
    return contracts && !kt.empty() && trimmed(b.kontr_kat) != kt;
  };
  Walk w{std::fabs(il)};
  std::vector<Batch> newest_first;
  each_batch(s, ind, contracts && !kt.empty(), [&](const Batch& b) {
    if (skipped(b)) return;
    if (m == Move::PutBack) {
      newest_first.push_back(b);
      return;
    }
    const Fields change = step(m, b, w);
    if (!change.empty()) post_replace(cx, "DSP", change);
  });
  std::reverse(newest_first.begin(), newest_first.end());
  for (const Batch& b : newest_first) {
    const Fields change = step(m, b, w);
    if (!change.empty() && s.go(b.recno, "DSP")) post_replace(cx, "DSP", change);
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
  double sum = 0;
  each_batch(*cx.session, ind, true, [&](const Batch& b) {
    if (contract_matches(ktk, b.kontr_kat)) sum += std::max(b.weszlo - b.zeszlo, 0.0);
  });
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
