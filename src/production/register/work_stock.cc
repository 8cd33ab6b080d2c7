/*
 * Turns the nonzero rows of the operation cursor into one stock document. post_work_stock copies
 * the rows, opens a numbered REJ entry, then for each row lets upd_mgw change the MG card and
 * writes an OBR line from that card's new prices and stock. The totals gathered on the way
 * complete the REJ entry, and a PZ also gets a DOST record. After the commit the ZLP lines are
 * raised and the glob_ variables set. The steps share the session's current records and the mm_
 * variables, so their order matters.
 */
#include "production/register/work_stock.h"

#include <cmath>
#include <vector>

#include "platform/vars/var_store.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/vat.h"
#include "trade/posting/card_values.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using trade::num;

// The item code, the quantity and the ZLP record number, which finds the work-order line again
// after the commit.
struct Row {
  double ind = 0, q = 0;
  uint32_t rekord = 0;
};

// Copying the rows first lets the posting and the later ZLP update walk the same list without
// depending on the cursor's position. A row with quantity 0 gives neither a document line nor a
// ZLP change.
std::vector<Row> operation_rows(store::Session& s) {
  std::vector<Row> out;
  for (s.go_top(kOperationCursor); !s.eof(kOperationCursor); s.skip(1, kOperationCursor)) {
    const double q = num(s, kOperationCursor, "ilosc");
    if (q == 0) continue;
    out.push_back({num(s, kOperationCursor, "indeks"), q,
                   static_cast<uint32_t>(num(s, kOperationCursor, "rekord"))});
  }
  return out;
}

// The issue cost: the card's average to 3 decimals while it holds stock.
double issue_cost(trade::CardValues& k, double fallback) {
  // Stock 3 worth 10 gives 3.333, so issuing 2 takes 6.666 off the value and leaves 3.334.
  // Negative stock passes the test too, and fabs keeps the cost positive when quantity and value
  // differ in sign. With no stock the card's own cenaz is used, then the caller's fallback.
  if (k["stan"] != 0) return std::fabs(trade::r3(k["stan_wz"] / k["stan"]));
  return k["cenaz"] != 0 ? k["cenaz"] : fallback;
}

// The mm_ sums are variables of the context and outlive a document, so they must be cleared before
// its first row. rate_fields and the DOST record read them after the last one.
void zero_sums(Context& cx) {
  for (std::string_view r : trade::kRateSuffixes)
    trade::set_var(cx, "mm_r" + std::string(r), Value(0));
  for (int r : trade::kTaxedRates) trade::set_var(cx, "mm_v" + std::to_string(r), Value(0));
  trade::set_var(cx, "mm_brutto", Value(0));
}

// Builds the REJ fields from the sums, mm_v plus a rate into vat_ and mm_r plus a suffix into
// wart_r_, so it belongs after the row loop.
store::Fields rate_fields(Context& cx) {
  store::Fields f;
  for (int r : trade::kTaxedRates)
    f.emplace_back("vat_" + std::to_string(r),
                   Value(trade::var_num(cx, "mm_v" + std::to_string(r)), 3));
  for (std::string_view r : trade::kRateSuffixes)
    f.emplace_back("wart_r_" + std::string(r),
                   Value(trade::var_num(cx, "mm_r" + std::string(r)), 3));
  return f;
}

}  // namespace

// Finds or creates the card, works out the new sums in memory and writes them in a single replace.
// It takes the posting lock itself and so can also be called outside a document. The card stays
// current in MG, which post_work_stock relies on when it reads prices and stock right after the
// call.
bool upd_mgw(Context& cx, const MgwLine& l) {
  trade::AreaGuard guard(cx);
  trade::PostingLock lock(cx);
  store::Session& s = *cx.session;
  if (!lock.held() || !trade::is_open(s, "MG")) return false;
  if (trade::seek_index(s, "MG", l.ind)) {
    // The sums below are added to what the card holds, so an existing card is read afresh first;
    // otherwise another station's change could be overwritten.
    s.refresh_record("MG");
  } else if (!trade::post_append(cx, "MG",
                                 {{"indeks", Value(l.ind, 0)},
                                  {"cenas", Value(l.cs)},
                                  {"cenaz", Value(l.cz)},
                                  {"cenad", Value(l.cz)}})) {
    return false;
  }
  trade::CardValues k(s);
  const double q = l.szt, p = l.cs;
  // Fields that are not running sums bypass CardValues and join its fields just before the write.
  store::Fields extra;
  if (l.rdz == "PZ") {
    const double c = l.cz;
    // Each movement is kept three ways: as a quantity, at cost (_wz) and at retail price (_ws).
    // All three must move together, or the averages derived from them drift.
    k.add_all({"stan_dp", "stan", "prm", "prr"}, q);
    k.add_all({"stan_wz", "prm_wz", "prr_wz"}, c * q);
    k.add_all({"stan_ws", "prm_ws", "prr_ws"}, p * q);
    k.set("cenad", l.cz);
    // zmm falls by the received quantity but stops at zero: 5 with a receipt of 8 becomes 0, not
    // -3.
    k.set("zmm", std::max(k["zmm"] - q, 0.0));
    extra = {{"data_d", Value(cx.clock().now().date())}, {"last_dost", cx.vars->get("mm_data")}};
  } else if (l.rdz == "RW") {
    // The cost must be taken before stan and stan_wz change, since it is their quotient.
    const double c = issue_cost(k, l.cz);
    k.add_all({"stan_dp", "stan"}, -q);
    k.add("stan_wz", -c * q);
    k.add("stan_ws", -p * q);
    k.add_all({"rom", "ror"}, q);
    k.add_all({"rom_wz", "ror_wz"}, c * q);
    k.add_all({"rom_ws", "ror_ws"}, p * q);
  }
  // Runs for every kind, so a line that is neither PZ nor RW still has its card closed and
  // written.
  trade::close_card(k, 3, true);
  store::Fields all = k.fields();
  all.insert(all.end(), extra.begin(), extra.end());
  return trade::post_replace(cx, "MG", all);
}

// Every way out calls release exactly once, either at the failure or right after the entry is
// appended. A new early return before that point must call it too, or the register's lock stays
// held.
bool post_work_stock(Context& cx, const RegisterCall& c, int mg, DateTime tm,
                     const std::function<void()>& release) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (!trade::is_open(s, "REJ") || !trade::is_open(s, "OBR") || !trade::is_open(s, "MG")) {
    release();
    return false;
  }
  const std::vector<Row> rows = operation_rows(s);
  const bool pz = c.tp == "PZ";
  const std::string login = trade::var_text(cx, "has_user");
  double ne = 0, n = 0;
  {
    // The braces around the posting end its life before the ZLP lines and the glob_ variables are
    // touched.
    trade::DocumentPosting posting(cx, c.tp + " QOR " + std::to_string(tm.msecs()));
    if (!posting.held()) {
      release();
      return false;
    }
    n = trade::get_fnum(cx, mg, c.tp);
    // A negative result means that no number was obtained. n is the printed document number, while
    // ne below is the entry number that ties REJ, OBR and DOST together.
    if (n < 0) {
      release();
      posting.fail();
      return false;
    }
    const DateTime now = cx.clock().now();
    ne = trade::open_entry(cx, "REJ",
                           {{"data", Value(c.dat)},
                            {"data_rej", Value(now.date())},
                            {"godzina", Value(trade::time_of_day(now))},
                            {"time_rej", Value(tm)}});
    // Released before ne is tested, so a failed entry lets the lock go as well.
    release();
    if (ne <= 0) {
      posting.fail();
      return false;
    }
    // The record number is kept because the entry is completed after the row loop, and REJ is
    // positioned on it again by this number.
    const uint32_t entry = s.recno("REJ");
    zero_sums(cx);
    double wz = 0, wr = 0, ws = 0;
    for (const Row& r : rows) {
      if (!upd_mgw(cx, {c.tp, r.ind, r.q, 0, 0})) {
        posting.fail();
        return false;
      }
      // An item without a CN record is posted with VAT rate 0.
      const double vat = trade::seek_index(s, "CN", r.ind) ? num(s, "CN", "vat") : 0;
      // Read after upd_mgw, so the line carries the card's prices and its stock after this
      // movement.
      const double cenaz = num(s, "MG", "cenaz"), cenas = num(s, "MG", "cenas");
      trade::post_append(cx, "OBR",
                         {{"indeks", Value(r.ind, 0)},
                          {"ilosc", Value(r.q, 3)},
                          {"vat", Value(vat, 0)},
                          {"rodzaj", Value(c.tp)},
                          {"data", Value(c.dat)},
                          {"num_ewid", Value(ne, 0)},
                          {"cenas", Value(cenas)},
                          {"cenaz", Value(cenaz)},
                          {"cenar", Value(cenaz)},
                          {"time_rej", Value(tm)},
                          {"stan", Value(num(s, "MG", "stan"), 3)},
                          {"kontrahent", Value(9999)}});
      if (pz) trade::count_vat(cx, r.q, cenaz, vat, std::string("M"));
      wz += cenaz * r.q;
      wr += cenaz * r.q;
      ws += cenas * r.q;
    }
    const DateTime done = cx.clock().now();
    // Values and texts are filled in now because the totals exist only after the loop. The
    // registration date and time are replaced by those of completion, while time_rej keeps tm, the
    // same stamp as on the lines.
    store::Fields head = {{"dokument", Value(register_number_text(n, c.dat))},
                          {"rodzaj", Value(c.tp)},
                          {"kontrahent", Value(9999)},
                          {"dokument_k", Value(c.dok)},
                          {"z_dnia", Value(c.zdat)},
                          {"wart_z", Value(wz, 3)},
                          {"wart_r", Value(wr, 3)},
                          {"wart_s", Value(ws, 3)},
                          {"data_rej", Value(done.date())},
                          {"godzina", Value(trade::time_of_day(done))},
                          {"user", Value(login)}};
    if (pz) {
      const store::Fields rates = rate_fields(cx);
      head.insert(head.end(), rates.begin(), rates.end());
    }
    s.go(entry, "REJ");
    trade::post_replace(cx, "REJ", head);
    if (pz)
      trade::post_append(cx, "DOST",
                         {{"num_ewid", Value(ne, 0)},
                          {"faktura", Value(n, 0)},
                          {"rok", Value(c.dat.empty() ? 0 : c.dat.year() % 100)},
                          {"data", Value(c.dat)},
                          {"data_wp", Value(c.dat)},
                          {"magazyn", Value(trade::var_num(cx, "mag_akt", 1), 0)},
                          {"wartosc_z", Value(trade::var_num(cx, "mm_brutto"), 3)},
                          {"dostawca", Value(9999)},
                          {"data_rej", Value(done.date())},
                          {"godzina", Value(trade::time_of_day(done))},
                          {"dokument", Value(c.dok)},
                          {"z_dnia", Value(c.zdat)},
                          {"time_rej", Value(tm)}});
    s.flush();
    if (!posting.commit()) return false;
  }
  const char* field = pz ? "il_pz" : "il_zab";
  // The quantity is added to a freshly read line: il_pz 4 and a receipt of 3 give 7. A row whose
  // ZLP record cannot be reached is passed over, as the document is already committed.
  for (const Row& r : rows)
    if (s.go(r.rekord, "ZLP")) {
      s.refresh_record("ZLP");
      s.replace("ZLP", {{field, Value(num(s, "ZLP", field) + r.q, 3)}});
    }
  trade::set_var(cx, "glob_ne", Value(ne, 0));
  trade::set_var(cx, "glob_data", Value(c.dat));
  trade::set_var(cx, "glob_tm", Value(tm));
  s.flush();
  return true;
}

}  // namespace qel::production
