#include "orders/reservation_release.h"

#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/reservation.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::num;
using trade::val;

namespace {

constexpr const char* kLines = "ZMP_O";

bool chosen(store::Session& s, const ReleaseForm& f) {
  if (f.by_customer && num(s, kLines, "kontrahent") != f.kontrahent) return false;
  if (num(s, kLines, "rezerwacja") == 0) return false;
  if (f.by_due && val(s, kLines, "termin").date() > f.due) return false;
  if (f.by_date && val(s, kLines, "data").date() > f.entered) return false;
  return true;
}

// The line's reservation back to its card, both under the posting lock; false
// when the line holds nothing any more (or the lock did not come).
bool release_line(Context& cx, uint32_t rec, const ReleaseForm& f) {
  store::Session& s = *cx.session;
  trade::PostingLock lock(cx);
  if (!lock.held() || !s.go(rec, kLines)) return false;
  s.refresh_record(kLines);
  if (s.deleted(kLines) || !chosen(s, f)) return false;
  const double rez = num(s, kLines, "rezerwacja");
  const trade::StockMove back =
      trade::give_back_available(cx, num(s, kLines, "indeks"), rez, trade::kOrderLine);
  if (back.card && !back.held) return false;
  s.go(rec, kLines);
  return s.replace(kLines, {{"rezerwacja", Value(0.0, 3)}});
}

}  // namespace

ReleaseForm release_defaults(Context& cx) {
  ReleaseForm f;
  f.due = cx.clock().today();
  f.entered = f.due.plus_days(-60);
  return f;
}

std::string release_label(Context& cx, int released) {
  std::string out = "Magazyn nr: " + text::str(trade::var_num(cx, "mag_akt", 1), 2);
  if (released >= 0) out += "   (" + std::to_string(released) + ")";
  return out;
}

int release_reservations(Context& cx, const ReleaseForm& form,
                         const std::function<void(int)>& progress) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, kLines)) return 0;
  trade::AreaGuard guard(cx);
  // The lines are found first, then released one by one: a release moves
  // the lines' pointer and the card's, not the scan's.
  std::vector<uint32_t> found;
  s.scan(*s.area(s.area_of(kLines)), [&] {
    if (chosen(s, form)) found.push_back(s.recno(kLines));
    return true;
  });
  int released = 0;
  for (uint32_t rec : found) {
    if (!release_line(cx, rec, form)) continue;
    ++released;
    if (progress) progress(released);
  }
  return released;
}

}  // namespace qel::orders
