#include "trade/posting/order_realisation.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/store/index_set.h"
#include "platform/text/format.h"
#include "trade/posting/posting_journal.h"

namespace qel::trade {
namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Open lines of the contractor and goods in tag-2 order (order date, then entry).
std::vector<uint32_t> open_lines(store::Session& s, const std::string& alias, double ktr,
                                 double ind) {
  std::vector<uint32_t> out;
  const std::string key = text::str(ktr, 6) + " " + index_key(ind);
  if (!seek_in(s, alias, 2, Value(key))) return out;
  while (!s.eof(alias) && num(s, alias, "kontrahent") == ktr && num(s, alias, "indeks") == ind &&
         txt(s, alias, "status").find_first_not_of(' ') == std::string::npos) {
    out.push_back(s.recno(alias));
    s.skip(1, alias);
  }
  return out;
}

}  // namespace

double zdejm_zam(Context& cx, const std::string& tp, double ktr, double ind, double ma,
                 const std::string& ktk) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const std::string alias = tp == "D" ? "ZMP_D" : "ZMP_O";
  if (!is_open(s, alias)) return ma;
  const bool contracts = var_flag(cx, "test_keb");
  const std::string kt = trimmed(ktk);
  const std::vector<uint32_t> lines = open_lines(s, alias, ktr, ind);
  // Every line locked before the first is changed: a line another station
  // keeps locked past the wait stops the realisation with nothing changed.
  // Inside a posting the locks stay to its end, so that no other station
  // realises a line between this change and the commit (or the undo).
  std::vector<std::unique_ptr<RecordLock>> locks;
  DocumentPosting* posting = active_posting(cx);
  for (uint32_t rec : lines) {
    s.go(rec, alias);
    bool held = false;
    if (posting) {
      held = posting->hold_record(alias);
    } else {
      locks.push_back(std::make_unique<RecordLock>(s, alias));
      held = locks.back()->held();
    }
    if (!held) {
      post_failed(cx);  // a posting realising its orders cannot go on without them
      return ma;
    }
  }
  const Value today(cx.clock().now().date());
  bool done = false;  // ma used up; a first line takes a quantity of 0 or less whole
  for (int pass = 1; pass <= (contracts ? 2 : 1) && !done; ++pass) {
    for (uint32_t rec : lines) {
      s.go(rec, alias);
      const std::string lk = trimmed(txt(s, alias, "kontr_kat"));
      if (contracts && pass == 1 && !kt.empty() && lk != kt) continue;
      if (contracts && pass == 2 && !lk.empty()) continue;
      const double real = num(s, alias, "realizacja");
      const double open = std::max(num(s, alias, "ilosc") - real, 0.0);
      if (open >= ma) {
        post_replace(cx, alias, {{"realizacja", Value(r3(real + ma))}, {"data_real", today}});
        ma = 0;
      } else if (open > 0) {
        ma = r3(ma - open);
        post_replace(cx, alias, {{"realizacja", Value(r3(real + open))}, {"data_real", today}});
      }
      if (ma <= 0) {
        done = true;
        break;
      }
    }
  }
  // The order file flushed, not every table of the session: inside a
  // posting that would sync the posting's tables on every line and write
  // the index pages it holds before their time.
  if (store::WorkArea* wa = s.area(alias)) {
    if (wa->indexes) wa->indexes->flush();
    wa->table->flush();
  }
  return ma;
}

}  // namespace qel::trade
