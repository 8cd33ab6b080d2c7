/*
 * Works out how a receipt's amount divides between card and cash, and turns the counter basket
 * into lines of PAR. Recording takes the locks, settles a free id, passes the sellable lines to
 * the fiscal printer through the variables tb_fisk and lp_fisk, then lowers each MG card and
 * appends its PAR line. The payment split touches no tables.
 */
#include "pos/counter/receipt_payment.h"

#include <cstdio>
#include <vector>

#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "pos/counter/counter_sale.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

using trade::num;

// Fiscal lines of the basket: quantity and net after the discount above 0.
int fill_fiscal(Context& cx, const std::vector<BasketLine>& lines) {
  vars::Array* tb = cx.vars->array("tb_fisk");
  // Zeroed before the array is checked, so a missing tb_fisk leaves no count from an earlier
  // receipt.
  cx.vars->set("lp_fisk", Value(0));
  if (!tb) return 0;
  int n = 0;
  for (const BasketLine& l : lines) {
    // Skipped lines do not advance n, so the rows of tb_fisk run from 1 without gaps.
    if (l.ilosc <= 0 || l.cenar <= 0 || n >= 5000) continue;
    ++n;
    tb->set(n, 1, Value(fiscal_text(l.indeks, l.nazwa)));
    tb->set(n, 2, Value(l.ilosc));
    tb->set(n, 3, Value(l.cenar));
    tb->set(n, 4, Value(l.vat));
  }
  cx.vars->set("lp_fisk", Value(n));
  return n;
}

// A missing fisk_fak, or a result that is not logical, counts as not printed.
bool print_fiscal(Context& cx, const std::string& id) {
  const Procedure* p = cx.registry().find("fisk_fak");
  if (!p) return false;
  std::vector<Value> args{Value("QEL_" + id), Value("N"), Value(0)};
  Value r = (*p)(cx, args);
  return r.is_logical() && r.logical();
}

std::string hhmmss(DateTime t, bool secs) {
  char b[32];
  if (secs)
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
  else
    std::snprintf(b, sizeof b, "%02d:%02d", t.hour(), t.minute());
  return b;
}

// Lowers the goods' card (appended when missing) by qty; its stan_dp after.
bool lower_card(store::Session& s, double ind, double qty, double& after) {
  if (!trade::seek_index(s, "MG", ind)) {
    if (!s.append_blank("MG") || !s.replace("MG", {{"indeks", Value(ind)}})) return false;
  }
  trade::RecordLock lock(s, "MG");
  if (!lock.held()) return false;
  // Read again only once the lock is held; otherwise a change by another station in between would
  // be overwritten by the subtraction.
  s.refresh_record("MG");
  // May go below zero: 2 less 3 gives -1, which lands in stan_po and makes the posting check mark
  // the line.
  after = trade::r3(num(s, "MG", "stan_dp") - qty);
  return s.replace("MG", {{"stan_dp", Value(after)}});
}

}  // namespace

// Replaces any paid sum entered before: amount 100 with card 30 gives cash and paid 70, change 0.
// Card 120 gives cash -20 and disables.
void PaymentSplit::set_card(double v) {
  card = v;
  cash = trade::r2(amount - card);
  paid = cash;
  change = 0;
  enabled = cash >= 0 && card >= 0;
}

void PaymentSplit::set_paid(double v) {
  paid = v;
  follow_paid();
}

// Cash 70 with paid 100 gives change 30; paid 50 gives -20 and disables. Rounding comes first, so
// a binary remainder cannot make an exact payment look short.
void PaymentSplit::follow_paid() {
  change = trade::r2(paid - cash);
  enabled = change >= 0 && cash >= 0 && card >= 0;
}

void PaymentSplit::key(char k) {
  if (k == 'K' || k == 'k') {
    card = amount;
    cash = 0;
    paid = 0;
  } else if (k == 'G' || k == 'g') {
    card = 0;
    cash = amount;
    paid = amount;
  } else {
    return;
  }
  follow_paid();
}

std::string receipt_id(DateTime t) {
  char b[32];
  const Date d = t.date();
  std::snprintf(b, sizeof b, "%02d%02d%02d%02d%02d%02d", d.year() % 100, d.month(), d.day(),
                t.hour(), t.minute(), t.second());
  return b;
}

std::string fiscal_text(double indeks, const std::string& nazwa) {
  std::string t = trade::int_text(indeks) + " " + text::rtrim(nazwa);
  size_t n = text::length(t);
  if (n < 40) t += std::string(40 - n, '.');
  return text::substr(t, 0, 40);
}

bool record_receipt(Context& cx, double card) {
  std::vector<BasketLine> lines = basket(cx);
  store::Session& s = *cx.session;
  if (lines.empty() || !trade::is_open(s, "PAR") || !trade::is_open(s, "MG")) return false;
  trade::AreaGuard guard(s);
  const std::string seller = trade::var_text(cx, "has_user");
  DateTime t = cx.clock().now();
  // Whole seconds only, so time_rej agrees with the id and godzina.
  t = t.plus_msecs(-(t.msecs() % 1000));
  // the receipts and the posting locks held for the whole receipt: it is
  // recorded whole or not at all
  trade::FileLock par(s, "PAR");
  if (!par.held()) return false;
  trade::PostingLock posting(cx);
  if (!posting.held()) return false;
  // one seller's receipt ids stay apart
  for (;;) {
    // The seller fills exactly four places, padded or cut. A key already taken moves t itself, so
    // the recorded times move with the id.
    std::string key = text::substr(seller + "    ", 0, 4) + receipt_id(t);
    if (!trade::seek_in(s, "PAR", 1, Value(key + " "))) break;
    t = t.plus_msecs(1000);
  }
  const std::string id = receipt_id(t);
  bool fiscal = trade::var_text(cx, "fisk_opc") == "T";
  // Printing precedes the writes because its outcome goes into fiskalny; a failed print does not
  // stop the sale.
  if (fiscal && fill_fiscal(cx, lines) > 0 && !print_fiscal(cx, id)) {
    fiscal = false;
    if (cx.dialogs)
      cx.dialogs->tell("Paragon nie został wydrukowany na drukarce fiskalnej...", "Nic z tego...",
                       4);
  }
  for (const BasketLine& l : lines) {
    double after = 0;
    if (!lower_card(s, l.indeks, l.ilosc, after)) return false;
    if (!s.append_blank("PAR")) return false;
    // karta repeats the receipt's whole card part on each line, so it must not be summed over
    // lines; fill_view takes it from the first.
    s.replace("PAR", {{"sprzedawca", Value(seller)},
                      {"paragon", Value(id)},
                      {"indeks", Value(l.indeks)},
                      {"cenaz", Value(l.cenaz)},
                      {"cenar", Value(l.cenar)},
                      {"cenas", Value(l.cenas)},
                      {"cenabrt", Value(l.cenab)},
                      {"vat", Value(l.vat)},
                      {"ilosc", Value(l.ilosc)},
                      {"wartosc", Value(trade::r2(l.ilosc * l.cenar))},
                      {"data", Value(t.date())},
                      {"godzina", Value(hhmmss(t, true))},
                      {"fiskalny", Value(fiscal ? "T" : "N")},
                      {"data_rej", Value(t.date())},
                      {"godz_rej", Value(hhmmss(t, false))},
                      {"stan_po", Value(after)},
                      {"time_rej", Value(t)},
                      {"prac_rej", Value(trade::var_num(cx, "has_prac"))},
                      {"karta", Value(card)}});
  }
  s.flush();
  // Cleared last, so a false return leaves the basket in place.
  lada_new(cx);
  return true;
}

}  // namespace qel::pos
