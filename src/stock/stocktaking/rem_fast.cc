/*
 * Corrects the stock of one item by a single document, RW when the book stock is above the target
 * and PW when it is below. pole_ref() loads the item and starts the target at its book stock,
 * set_target() derives kind and quantity, and bt_save() writes the document from those fields, so
 * they must be called in that order. bt_save() works inside one DocumentPosting: it takes a
 * number, opens the REJ entry, moves the MG card, appends the OBR line and then completes the
 * entry with the cost that the card posting gave. The DOK alias is shared with the rest of the
 * workstation and is either borrowed or made here.
 */
#include "stock/stocktaking/rem_fast.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr const char* kLine = "DOK";

std::string two(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// The posting takes the document date (the card's last delivery) from
// mm_data, which only the stock window declares: the count's date is lent to
// it for the posting and the name given back as it was.
class PostingDate {
 public:
  PostingDate(Context& cx, Date day) : cx_(cx) {
    // A copy of the value is kept, since the next line overwrites the variable.
    if (const Value* v = cx.vars->find("mm_data")) held_ = *v;
    cx.vars->set("mm_data", Value(day));
  }
  ~PostingDate() {
    // A variable that did not exist before is released again, not left behind with the count's
    // date. Running in the destructor covers the early returns of bt_save() too.
    if (held_)
      cx_.vars->set("mm_data", *held_);
    else
      cx_.vars->release("mm_data");
  }
  // A copy would put the old value back twice.
  PostingDate(const PostingDate&) = delete;
  PostingDate& operator=(const PostingDate&) = delete;

 private:
  Context& cx_;
  std::optional<Value> held_;
};

}  // namespace

QuickCount::QuickCount(Context& cx) : cx_(cx) {
  store::Session& s = *cx_.session;
  // A workstation's line table keeps the alias; the posting then reads its
  // empty end of file, so no line of a document in preparation is touched.
  if (s.area_of(kLine) == 0) {
    store::AreaGuard guard(s);
    s.select(0);
    own_line_ = s.create_cursor(kLine, {{"CENAZ1", 'N', 12, 2},
                                        {"LOKAL", 'C', 10, 0},
                                        {"CENAZ", 'N', 12, 2},
                                        {"CENAZ_2", 'N', 12, 2}});
  }
}

QuickCount::~QuickCount() {
  // A DOK table that was already open is not ours to close.
  if (own_line_) cx_.session->close(cx_.session->area_of(kLine));
}

void QuickCount::pole_ref(double ind) {
  store::Session& s = *cx_.session;
  // Our own cursor is brought back to one blank record for each item; a borrowed table is left
  // alone.
  if (own_line_) {
    s.zap(kLine);
    s.append_blank(kLine);
  }
  indeks = ind;
  nazwa.clear();
  kod_prod.clear();
  counted = false;
  // Cleared before the lookups, so an item without a card shows zeros and can_issue() stays false.
  stan = cena_zak = cena_det = target = quantity = 0;
  kind = "RW";
  bool own_stock = true;
  if (trade::seek_index(s, "CN", ind)) {
    nazwa = trade::txt(s, "CN", "nazwa");
    kod_prod = trade::txt(s, "CN", "kod_prod");
    const std::string typ = text::alltrim(trade::txt(s, "CN", "typ_zest"));
    // An item marked "Z" has a stock of its own only with type "D", or with "P" when test_jux_stan
    // is set. For the others the function ends below with counted still false. An item not found
    // in CN is still looked up in MG.
    if (text::alltrim(trade::txt(s, "CN", "zestaw")) == "Z")
      own_stock = typ == "D" || (typ == "P" && trade::var_flag(cx_, "test_jux_stan"));
  }
  if (!own_stock || !trade::seek_index(s, "MG", ind)) return;
  s.refresh_record("MG");
  counted = true;
  stan = trade::num(s, "MG", "stan");
  // The unit cost is the stock value over the quantity: stan 4 and stan_wz 50 give 12.50. With a
  // zero stock there is nothing to divide by, so the card's cenaz is taken.
  cena_zak =
      stan != 0 ? std::fabs(trade::num(s, "MG", "stan_wz") / stan) : trade::num(s, "MG", "cenaz");
  cena_det = trade::num(s, "MG", "cenas");
  target = stan;
}

// With stan 10, a target of 7.5 gives diff 2.5, an RW for 2.5; a target of 12 gives -2, a PW for
// 2. An equal target leaves RW with quantity 0, which can_issue() refuses.
void QuickCount::set_target(double qty) {
  if (!counted) return;
  target = qty;
  const double diff = trade::r3(stan - qty);
  quantity = std::fabs(diff);
  kind = diff < 0 ? "PW" : "RW";
}

bool QuickCount::bt_save() {
  if (!can_issue()) return false;
  // A stock cannot be counted below zero.
  if (target < 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Ilość nie może być ujemna...", "Nic z tego...", 4);
    return false;
  }
  const std::string question =
      "Czy na pewno wystawić dokument " + kind + ", ilość sztuk: " + text::str(quantity, 12, 2);
  // Without a dialog service nobody can confirm, so nothing is written.
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no(question, "Na pewno?!")) return false;
  store::Session& s = *cx_.session;
  const int mg = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  // Read once, so the posting's name, the REJ entry and the OBR line carry the same time.
  const DateTime now = cx_.clock().now();
  const Date today = now.date();
  // One posting: a failed step leaves nothing of the document.
  trade::DocumentPosting posting(
      cx_, kind + " " + two(mg) + " " + today.dtos() + " " + std::to_string(now.msecs()));
  // Nothing has been written at this point, so there is nothing to undo.
  if (!posting.held()) return false;
  // The posting is marked failed before commit() ends it. Returns false so that each step can
  // leave with "return failed()".
  auto failed = [&] {
    posting.fail();
    posting.commit();
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Rejestracja dokumentu nie powiodła się, nic nie zostało zapisane - spróbuj "
          "ponownie...",
          "Nic z tego...", 4);
    return false;
  };
  const double number = trade::get_fnum(cx_, mg, kind);
  if (number < 0) return failed();
  const std::string series = "_" + two(mg);
  const std::string suffix = text::alltrim(trade::var_text(cx_, "pex_cent_dop"));
  // The entry is opened first because the turnover line needs its number ne; the document number
  // and values are filled in at the end, once the cost is known.
  const double ne = trade::open_entry(cx_, "REJ",
                                      {{"data", Value(today)},
                                       {"data_rej", Value(today)},
                                       {"godzina", Value(trade::time_of_day(now))},
                                       {"time_rej", Value(now)}});
  if (ne == 0) return failed();
  // Kept to return to the entry after the card and turnover have been written.
  const uint32_t rej_rec = s.recno("REJ");

  // The workstation's line table, when it holds the alias, parked at its end
  // and put back where it stood (its end included) after the posting.
  std::optional<shell::lib::RecordGuard> line_back;
  if (s.area(kLine) && !own_line_) {
    // The guard has to be set before the move, or it would remember the end instead of the place
    // where the table stood.
    line_back.emplace(s, kLine);
    s.go_bottom(kLine);
    if (!s.eof(kLine)) s.skip(1, kLine);
  }
  double cost = cena_zak;
  double stan_dp = 0;
  {
    PostingDate date(cx_, today);
    // stan_dp is read before upd_mg so that the new figure is worked out from the old one.
    if (trade::seek_index(s, "MG", indeks)) {
      s.refresh_record("MG");
      stan_dp = trade::num(s, "MG", "stan_dp");
    }
    // upd_mg hands the cost back in cen_zak; it is zeroed first so that no earlier posting's cost
    // is read below.
    trade::set_var(cx_, "cen_zak", Value(0.0));
    if (!trade::upd_mg(cx_, trade::MgLine{kind, indeks, quantity, cena_zak, cena_zak, cena_det,
                                          cena_zak, "PLN", "F"}))
      return failed();
    cost = trade::var_num(cx_, "cen_zak", cena_zak);
    // The available stock follows the document once, whatever the posting did.
    if (trade::seek_index(s, "MG", indeks) &&
        !trade::post_replace(
            cx_, "MG",
            {{"stan_dp",
              Value(std::max(kind == "RW" ? stan_dp - quantity : stan_dp + quantity, 0.0), 3)}}))
      return failed();
  }
  line_back.reset();
  // The turnover line records the stock after the document, hence the read after upd_mg.
  const double after = trade::seek_index(s, "MG", indeks) ? trade::num(s, "MG", "stan") : 0;
  const bool turnover =
      trade::post_append(cx_, "OBR",
                         {{"indeks", Value(indeks, 0)},
                          {"ilosc", Value(quantity, 3)},
                          {"cenar", Value(cost, 4)},
                          {"cenat", Value(cost, 4)},
                          {"cenaz", Value(cost, 4)},
                          {"cenas", Value(cena_det, 4)},
                          {"vat", Value(trade::var_num(cx_, "glob_vat_a", 23), 0)},
                          {"rodzaj", Value(kind)},
                          {"data", Value(today)},
                          {"num_ewid", Value(ne, 0)},
                          {"waluta", Value("PLN")},
                          {"time_rej", Value(now)},
                          {"stan", Value(after, 3)},
                          {"kontrahent", Value(9999)},
                          {"licz_porz", Value(1)}});
  if (!turnover || !s.go(rej_rec, "REJ")) return failed();
  const DateTime done = cx_.clock().now();
  const bool entry =
      trade::post_replace(cx_, "REJ",
                          {{"dokument", Value(trade::number_text(number, today, series, suffix))},
                           {"rodzaj", Value(kind)},
                           {"kontrahent", Value(9999)},
                           {"dokument_k", Value("SZYBKI REMANENT")},
                           {"z_dnia", Value(today)},
                           {"wart_z", Value(trade::r2(quantity * cost), 2)},
                           {"wart_r", Value(trade::r2(quantity * cost), 2)},
                           {"wart_s", Value(trade::r2(quantity * cena_det), 2)},
                           {"data_rej", Value(today)},
                           {"godzina", Value(trade::time_of_day(done))},
                           {"user", Value(trade::var_text(cx_, "has_user"))}});
  // The writes are flushed before the posting is committed.
  s.flush();
  if (!entry || !posting.commit()) return failed();
  return true;
}

bool may_quick_count(Context& cx) {
  const std::string st = trade::var_text(cx, "has_status");
  // One of the letters anywhere in has_status is enough, so "AR" passes.
  if (st.find('R') != std::string::npos || st.find('D') != std::string::npos) return true;
  if (cx.dialogs)
    cx.dialogs->tell("Wymagany poziom uprawnień 'R' lub 'D'...", "Brak dostępu...", 4);
  return false;
}

}  // namespace qel::stock
