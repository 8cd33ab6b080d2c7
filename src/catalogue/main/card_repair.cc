/*
 * Mends goods and stock card records in place. The repair lists the record numbers of the
 * product's cards with deleted ones visible, chooses one to keep, empties the others into an array
 * of sums and adds these to the kept card in one last write. A duplicate whose lock is not held is
 * passed over and stays as it is.
 */
#include "catalogue/main/card_repair.h"

#include <array>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

using trade::num;

// Figures carried from a duplicate to the kept card. Fields outside this list, such as the prices
// and lokal, keep the kept card's values.
constexpr std::array kFolded = {"stan",   "stan_dp", "stan_wz", "spr",    "spr_wz",
                                "spm",    "spm_wz",  "prr",     "prr_wz", "prm",
                                "prm_wz", "ror",     "ror_wz",  "rom",    "rom_wz"};

// SET DELETED OFF for the repair's walk, given back afterwards.
class ShowDeleted {
 public:
  // was_ takes the old setting before the body changes it, and the destructor gives it back on
  // every return path.
  explicit ShowDeleted(store::Session& s) : s_(s), was_(s.deleted_hidden) {
    s.deleted_hidden = false;
  }
  ~ShowDeleted() { s_.deleted_hidden = was_; }

 private:
  store::Session& s_;
  bool was_;
};

// The records of goods `ind` in MG, deleted ones included, in key order.
std::vector<uint32_t> cards_of(store::Session& s, double ind) {
  // Record numbers are gathered before any change, so the repair does not depend on walking an
  // index while it deletes records.
  std::vector<uint32_t> out;
  if (!trade::seek_index(s, "MG", ind)) return out;
  while (!s.eof("MG") && num(s, "MG", "indeks") == ind) {
    out.push_back(s.recno("MG"));
    s.skip(1, "MG");
  }
  return out;
}

bool replace_locked(store::Session& s, const trade::Fields& f) {
  trade::RecordLock lock(s, "MG");
  return lock.held() && s.replace("MG", f);
}

}  // namespace

void undelete_goods(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CN") || s.eof("CN") || !s.deleted("CN")) return;
  trade::RecordLock lock(s, "CN");
  if (lock.held()) s.recall("CN");
}

bool repair_stock_cards(Context& cx, double ind) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "MG")) return false;
  ShowDeleted all(s);
  const std::vector<uint32_t> recs = cards_of(s, ind);
  if (recs.empty()) return false;
  // 0 means none chosen yet. With records 4 (deleted), 9 and 12 the kept one is 9; if all are
  // deleted, the first is recalled.
  uint32_t kept = 0;
  for (uint32_t r : recs) {
    s.go(r, "MG");
    if (!s.deleted("MG")) {
      kept = r;
      break;
    }
  }
  if (kept == 0) {
    kept = recs.front();
    s.go(kept, "MG");
    trade::RecordLock lock(s, "MG");
    if (lock.held()) s.recall("MG");
  }
  std::array<double, kFolded.size()> sums{};
  bool folded = false;
  for (uint32_t r : recs) {
    if (r == kept) continue;
    s.go(r, "MG");
    trade::RecordLock lock(s, "MG");
    if (!lock.held()) continue;
    s.refresh_record("MG");
    // All three stocks at 0 also mark a card already folded in, so a second run does not add its
    // other figures again.
    if (num(s, "MG", "stan") == 0 && num(s, "MG", "stan_dp") == 0 && num(s, "MG", "stan_wz") == 0)
      continue;
    for (size_t i = 0; i < kFolded.size(); ++i) sums[i] += num(s, "MG", kFolded[i]);
    if (!s.replace("MG", {{"stan", Value(0)}, {"stan_dp", Value(0)}, {"stan_wz", Value(0)}}))
      continue;
    if (!s.deleted("MG")) s.delete_record("MG");
    folded = true;
  }
  s.go(kept, "MG");
  if (folded) {
    trade::RecordLock lock(s, "MG");
    if (lock.held()) {
      // The new value is built on the field itself, so the card is read again under the lock: stan
      // 5 with duplicates of 2 and 3 gives 10.
      s.refresh_record("MG");
      trade::Fields f;
      for (size_t i = 0; i < kFolded.size(); ++i)
        f.emplace_back(kFolded[i], Value(num(s, "MG", kFolded[i]) + sums[i]));
      s.replace("MG", f);
    }
    s.flush();
  }
  // A card that was merely undeleted does not count as folded.
  return folded;
}

bool set_available_stock(Context& cx, double ind, double value) {
  store::Session& s = *cx.session;
  if (!trade::seek_index(s, "MG", ind)) return false;
  // The position is kept because the look at the next card moves MG off this one.
  const uint32_t kept = s.recno("MG");
  replace_locked(s, {{"stan_dp", Value(value, 3)}});
  s.skip(1, "MG");
  if (!s.eof("MG") && num(s, "MG", "indeks") == ind) {
    trade::RecordLock lock(s, "MG");
    if (lock.held()) s.delete_record("MG");
  }
  s.go(kept, "MG");
  s.flush();
  return true;
}

}  // namespace qel::catalogue
