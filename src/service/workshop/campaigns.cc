/*
 * Collects a vehicle's campaign positions into a fixed set of rows and later writes their marks
 * back. find_campaigns gathers the record numbers first and then visits them, which lets it order
 * the rows freely. Each filled row keeps its record number, and save_campaign_marks uses that
 * number to return to the same position. Both do nothing useful without A_PART open, and both
 * restore the caller's area.
 */
#include "service/workshop/campaigns.h"

#include <vector>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using store::txt;

constexpr int kShortVin = 14;

// The record numbers of the positions sought, in their ordering.
std::vector<uint32_t> positions(store::Session& s, const std::string& vin) {
  std::vector<uint32_t> recs;
  store::WorkArea* wa = s.area("A_PART");
  if (!wa) return recs;
  const std::string trimmed = text::alltrim(vin);
  // A trimmed number of exactly 14 characters is taken as part of a stored one and sought through
  // order 3. Any other length goes through order 2 and is compared untrimmed, so blanks in vin
  // count.
  const bool tail = text::length(trimmed) == kShortVin;
  s.set_order(*wa, tail ? 3 : 2);
  const std::string key = tail ? trimmed : vin;
  auto matches = [&] {
    const std::string stored = txt(s, "A_PART", "nr_nadwoz");
    return tail ? text::substr(stored, 3, kShortVin) == key : stored == key;
  };
  // The seek lands on the first match and equal keys stand together in the order, so the walk can
  // stop at the first record that differs.
  if (s.seek(*wa, Value(key)))
    for (; !s.eof("A_PART") && matches(); s.skip(1, "A_PART")) recs.push_back(s.recno("A_PART"));
  return recs;
}

void fill(store::Session& s, CampaignRow& r, uint32_t rec, bool unsettled) {
  r.rec = rec;
  r.unsettled = unsettled;
  r.mark = txt(s, "A_PART", "rozliczono");
  const Value d = store::val(s, "A_PART", "data");
  // The A_LIST key is the date text followed by the number in six places; a position without a
  // date uses the text of an empty date.
  const std::string key = (d.is_date() ? text::dtoc(d.date()) : text::dtoc(Date())) +
                          text::str(store::num(s, "A_PART", "num_ewid"), 6);
  // Without a matching campaign the row still keeps its record number and mark, so it can be
  // saved; only the descriptions stay empty.
  if (!trade::is_open(s, "A_LIST") || !trade::seek_in(s, "A_LIST", 1, Value(key))) return;
  r.oznaczenie = txt(s, "A_LIST", "oznaczenie");
  r.opis_1 = txt(s, "A_LIST", "opis_1");
  r.opis_2 = txt(s, "A_LIST", "opis_2");
  r.opis_3 = txt(s, "A_LIST", "opis_3");
  const Value ld = store::val(s, "A_LIST", "data");
  r.data = ld.is_date() ? ld.date() : Date();
}

}  // namespace

Campaigns find_campaigns(Context& cx, const std::string& vin) {
  store::Session& s = *cx.session;
  Campaigns c;
  if (!trade::is_open(s, "A_PART")) return c;
  trade::AreaGuard back(s);
  const std::vector<uint32_t> recs = positions(s, vin);
  int shown = 0;
  // Two passes over the same records put the unsettled ones first. For records 5, 8 and 9 with
  // only 8 unsettled, the rows become 8, 5, 9, with all = 3 and open = 1.
  for (bool first : {true, false})
    for (uint32_t rec : recs) {
      s.go(rec, "A_PART");
      const bool empty = text::alltrim(txt(s, "A_PART", "rozliczono")).empty();
      if (empty != first) continue;
      ++c.all;
      if (first) ++c.open;
      // Counting goes on after the rows are full: 12 positions give all = 12 with nine rows
      // filled.
      if (shown < kCampaignRows) fill(s, c.rows[shown++], rec, first);
    }
  return c;
}

std::string campaign_count_text(const Campaigns& c) {
  return "Razem akcji: " + std::to_string(c.all) + " / " + std::to_string(c.open);
}

void save_campaign_marks(Context& cx, const Campaigns& c) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "A_PART")) return;
  trade::AreaGuard back(s);
  const DateTime now = cx.clock().now();
  for (const CampaignRow& r : c.rows) {
    if (r.rec == 0 || !s.go(r.rec, "A_PART")) continue;
    store::RecordLock lock(s, "A_PART");
    // A position that cannot be locked is skipped, and the remaining rows are still saved.
    if (!lock.held()) continue;
    // Refreshed under the lock, so that the mark and stamp tested below are the current ones and
    // not those seen when the window was filled.
    s.refresh_record("A_PART");
    store::Fields f = {{"data_3", Value(now.date())}, {"rozliczono", Value(r.mark)}};
    // Read at the moment of saving: a settlement made elsewhere keeps its stamp.
    const Value stamp = store::val(s, "A_PART", "time_rozl");
    const bool unstamped = !stamp.is_datetime() || stamp.datetime().empty();
    // Time and user are written only when the stored mark is blank, no stamp exists and the new
    // mark is not blank. The mark itself and data_3 are written in every case.
    if (unstamped && text::alltrim(txt(s, "A_PART", "rozliczono")).empty() &&
        !text::alltrim(r.mark).empty()) {
      f.emplace_back("time_rozl", Value(now));
      f.emplace_back("user_rozl", Value(trade::var_text(cx, "has_user")));
    }
    s.replace("A_PART", f);
  }
  s.flush();
}

}  // namespace qel::service
