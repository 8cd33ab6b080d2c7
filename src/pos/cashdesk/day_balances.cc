#include "pos/cashdesk/day_balances.h"

#include <map>

#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/slice_hold.h"
#include "platform/text/format.h"
#include "pos/common/library_procs.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

using trade::num;
using trade::txt;

// Sets order 1 of an alias for as long as it lives; the previous order back after.
class ByTillAndDay {
 public:
  ByTillAndDay(store::Session& s, const char* alias) : s_(s), wa_(s.area(alias)) {
    if (!wa_) return;
    order_ = s_.order_number(*wa_);
    recno_ = s_.recno(alias);
    s_.set_order(*wa_, 1);
  }
  ~ByTillAndDay() {
    if (!wa_) return;
    s_.set_order(*wa_, order_);
    if (recno_ > 0 && recno_ <= s_.reccount(wa_->alias)) s_.go(recno_, wa_->alias);
  }
  bool ok() const { return wa_ != nullptr; }

 private:
  store::Session& s_;
  store::WorkArea* wa_;
  int order_ = 0;
  uint32_t recno_ = 0;
};

struct LastBalance {
  bool found = false;
  Date day;
  double amount = 0;
};

// The till's last row in order 1: the one right before the next till's
// first key, found by one seek rather than a walk over every day the till
// has a row for.
LastBalance last_balance(store::Session& s, int till) {
  LastBalance b;
  store::WorkArea* wa = s.area("STK");
  const bool near = s.near;
  s.near = true;
  s.seek(*wa, Value(text::str(till + 1, 2)));
  s.near = near;
  if (s.eof("STK"))
    s.go_bottom("STK");
  else
    s.skip(-1, "STK");
  if (s.bof("STK") || s.eof("STK") || static_cast<int>(num(s, "STK", "kasa")) != till) return b;
  b.found = true;
  b.day = trade::val(s, "STK", "data").date();
  b.amount = num(s, "STK", "kwota");
  return b;
}

// A day row of STK, its fields written by number.
class BalanceRows {
 public:
  explicit BalanceRows(store::Session& s) : s_(s), f_(s, "STK", {"kasa", "data", "kwota"}) {}
  // The row appended with its values in one change (keys entered once).
  bool append(int till, Date day, double amount) {
    if (f_.at(0) >= 0 && f_.at(1) >= 0 && f_.at(2) >= 0)
      return store::append_values(s_, *f_.area(),
                                  {{f_.at(0), Value(till)},
                                   {f_.at(1), Value(day)},
                                   {f_.at(2), Value(amount, 2)}});
    return s_.append_blank("STK") &&
           f_.replace({{0, Value(till)}, {1, Value(day)}, {2, Value(amount, 2)}});
  }

 private:
  store::Session& s_;
  const store::BoundFields f_;
};

// Cash in less cash out of each day of a till from `first` to `last` in OPK
// (order 1 set), card parts and transfers left out: one seek, then the
// tag's range of those days.
std::map<int32_t, double> day_flows(store::Session& s, int till, Date first, Date last) {
  std::map<int32_t, double> flow;
  enum { kTill, kDate, kCard, kBank, kSide, kAmount };
  const store::BoundFields o(s, "OPK", {"kasa", "data", "karta", "bank", "strona", "kwota"});
  const bool near = s.near;
  s.near = true;
  s.seek(*s.area("OPK"), Value(till_day_key(till, first)));
  s.near = near;
  for (; !s.eof("OPK"); s.skip(1, "OPK")) {
    const Date d = o.val(kDate).date();
    if (static_cast<int>(o.num(kTill)) != till || d > last) break;
    if (d < first || o.txt(kCard) == "T" || o.txt(kBank) == "T") continue;
    const std::string side = o.txt(kSide);
    double& f = flow[d.jdn()];
    if (side == "WN") f = trade::r2(f + o.num(kAmount));
    if (side == "MA") f = trade::r2(f - o.num(kAmount));
  }
  return flow;
}

}  // namespace

std::string till_day_key(int till, Date day) {
  return text::str(till, 2) + text::dtoc(day);
}

double day_cash_flow(Context& cx, int till, Date day) {
  store::Session& s = *cx.session;
  ByTillAndDay order(s, "OPK");
  if (!order.ok()) return 0;
  const std::map<int32_t, double> flow = day_flows(s, till, day, day);
  const auto f = flow.find(day.jdn());
  return f == flow.end() ? 0 : f->second;
}

bool ref_st_kas(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "STK") || !trade::is_open(s, "OPK")) return false;
  const Date today = sdate(cx);
  ByTillAndDay order(s, "STK");
  ByTillAndDay operations(s, "OPK");
  BalanceRows rows(s);
  for (int till = 1; till <= 9; ++till) {
    trade::FileLock lock(s, "STK");
    if (!lock.held()) return false;
    LastBalance b = last_balance(s, till);
    if (!b.found) {
      if (!rows.append(till, today, 0)) return false;
      continue;
    }
    Date d = b.day.empty() ? today.plus_days(-1) : b.day;
    if (d >= today) continue;
    double amount = b.amount;
    const std::map<int32_t, double> flow = day_flows(s, till, d, today.plus_days(-1));
    // STK, whose lock is ours, is the only table changed: its index pages
    // are written once a slice.
    store::SliceHold slice(s, 256, {"STK"});
    for (; d < today; slice.step()) {
      const auto f = flow.find(d.jdn());
      amount = trade::r2(amount + (f == flow.end() ? 0 : f->second));
      d = d.plus_days(1);
      if (!rows.append(till, d, amount)) return false;
    }
  }
  return true;
}

}  // namespace qel::pos
