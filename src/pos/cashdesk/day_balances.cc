#include "pos/cashdesk/day_balances.h"

#include "platform/core/context.h"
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

LastBalance last_balance(store::Session& s, int till) {
  LastBalance b;
  store::WorkArea* wa = s.area("STK");
  if (!s.seek(*wa, Value(text::str(till, 2)))) return b;
  for (; !s.eof("STK") && static_cast<int>(num(s, "STK", "kasa")) == till; s.skip(1, "STK")) {
    b.found = true;
    b.day = trade::val(s, "STK", "data").date();
    b.amount = num(s, "STK", "kwota");
  }
  return b;
}

bool append_balance(store::Session& s, int till, Date day, double amount) {
  return s.append_blank("STK") &&
         s.replace("STK",
                   {{"kasa", Value(till)}, {"data", Value(day)}, {"kwota", Value(amount, 2)}});
}

}  // namespace

std::string till_day_key(int till, Date day) {
  return text::str(till, 2) + text::dtoc(day);
}

double day_cash_flow(Context& cx, int till, Date day) {
  store::Session& s = *cx.session;
  ByTillAndDay order(s, "OPK");
  if (!order.ok()) return 0;
  double flow = 0;
  const std::string key = till_day_key(till, day);
  if (!s.seek(*s.area("OPK"), Value(key))) return 0;
  for (; !s.eof("OPK"); s.skip(1, "OPK")) {
    if (static_cast<int>(num(s, "OPK", "kasa")) != till ||
        trade::val(s, "OPK", "data").date() != day)
      break;
    if (txt(s, "OPK", "karta") == "T" || txt(s, "OPK", "bank") == "T") continue;
    const std::string side = txt(s, "OPK", "strona");
    if (side == "WN") flow = trade::r2(flow + num(s, "OPK", "kwota"));
    if (side == "MA") flow = trade::r2(flow - num(s, "OPK", "kwota"));
  }
  return flow;
}

bool ref_st_kas(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "STK") || !trade::is_open(s, "OPK")) return false;
  const Date today = sdate(cx);
  ByTillAndDay order(s, "STK");
  for (int till = 1; till <= 9; ++till) {
    trade::FileLock lock(s, "STK");
    if (!lock.held()) return false;
    LastBalance b = last_balance(s, till);
    if (!b.found) {
      if (!append_balance(s, till, today, 0)) return false;
      continue;
    }
    Date d = b.day.empty() ? today.plus_days(-1) : b.day;
    double amount = b.amount;
    while (d < today) {
      amount = trade::r2(amount + day_cash_flow(cx, till, d));
      d = d.plus_days(1);
      if (!append_balance(s, till, d, amount)) return false;
    }
  }
  return true;
}

}  // namespace qel::pos
