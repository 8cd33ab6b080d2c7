/*
 * Keeps a customer's order lines and their stock reservations in step. CustomerOrders builds on
 * OrderBook, which supplies the selection, the header list roba_ and the line storage, and adds
 * the list robz_ and the reservations. Its changes take a PostingLock, move the stock and the line
 * inside it, and refresh the lists in memory after that block has ended. The free functions at the
 * end turn an order and its shown lines into a printout, a PDF or a print job.
 */
#include "contractors/card/customer_order_list.h"

#include <QApplication>
#include <algorithm>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/documents/print_choice.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/reservation.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kHeaders = "ZMA_O";
constexpr const char* kLines = "ZMP_O";

// The current line's reservation above 0 goes back to its card; the caller
// holds the posting lock.
void give_back(Context& cx) {
  store::Session& s = *cx.session;
  const double rez = trade::num(s, kLines, "rezerwacja");
  if (rez > 0)
    trade::give_back_available(cx, trade::num(s, kLines, "indeks"), rez, trade::kCardPage);
}

// A line entered while the search log is on, for an item the main supplier
// price list knows, is logged with the stock it met.
void search_log(Context& cx, double indeks, double stan_dp, double ilosc) {
  store::Session& s = *cx.session;
  if (!trade::var_flag(cx, "test_grad") || !trade::is_open(s, "SG") ||
      !trade::is_open(s, "CEN_ZEW"))
    return;
  const std::string kod = text::rtrim(trade::rej_tow(cx, indeks, "KP"));
  {
    shell::lib::RecordGuard back(s, "CEN_ZEW");
    if (!trade::seek_in(s, "CEN_ZEW", 1, Value(text::upper(text::alltrim(kod))))) return;
  }
  shell::lib::RecordGuard back(s, "SG");
  if (!s.append_blank("SG")) return;
  // stan_dp is the stock before the line's own reservation, so a line of 5 that met 5 is logged as
  // OK and one of 6 as NO.
  s.replace("SG", {{"kod_prod", Value(kod)},
                   {"magazyn", Value(trade::var_num(cx, "mag_akt", 1), 0)},
                   {"typ_zap", Value("ZO")},
                   {"user", Value(trade::var_text(cx, "has_user"))},
                   {"time_rej", Value(cx.clock().now())},
                   {"stan", Value(stan_dp, 3)},
                   {"ilosc", Value(ilosc, 3)},
                   {"status", Value(ilosc <= stan_dp ? "OK" : "NO")}});
  s.unlock("SG");
  s.flush();
  // The sound file needs a sound output the program lacks: the display's beep.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace

std::string order_status_text(const OrderHeader& h) {
  // An empty status counts as "niezrealizowane". Status "1" with blok "N" gives "ok  otwarte".
  const char first = h.status.empty() ? ' ' : h.status[0];
  std::string t = first == '2' ? "" : first == '1' ? "ok" : "niezrealizowane";
  if (h.blok == "N") t += "  otwarte";
  return t;
}

double proposed_reservation(double ilosc, double stan, double stan_dp) {
  return std::min({ilosc, stan, stan_dp});
}

double stored_reservation(double rez, double ilosc, double stan, double stan_dp) {
  // The reservation is first held to the quantity, then take() holds it to the stocks: 8 asked for
  // a quantity of 5 with stocks 10 and 3 gives 3.
  return trade::kCardPage.take(std::min(rez, ilosc), {stan, stan_dp});
}

bool stock_of(Context& cx, double indeks, double& stan, double& stan_dp) {
  store::Session& s = *cx.session;
  stan = stan_dp = 0;
  if (indeks == 0 || !trade::is_open(s, "MG")) return false;
  shell::lib::RecordGuard back(s, "MG");
  if (!trade::seek_index(s, "MG", indeks)) return false;
  stan = trade::num(s, "MG", "stan");
  stan_dp = trade::num(s, "MG", "stan_dp");
  return true;
}

CustomerOrders::CustomerOrders(Context& cx)
    : OrderBook(cx, {.headers = kHeaders,
                     .lines = kLines,
                     .kind = "O",
                     .reservation_date = true,
                     .stamp_lock = true}) {}

void CustomerOrders::show() {
  robz_.clear();
  read_lines([&](const OrderLine& l) { robz_.push_back(l); });
}

double CustomerOrders::add_line(double indeks, double ilosc, double rez) {
  if (!editable() || indeks <= 0 || ilosc <= 0) return -1;
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kLines)) return -1;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  double r = 0;
  {
    trade::PostingLock lock(cx_);
    if (!lock.held()) return -1;
    // The wish is clamped between 0 and the quantity before it reaches the stock card; moved tells
    // what was really reserved, and that is what the line stores.
    const trade::StockMove m =
        trade::take_available(cx_, indeks, std::max(std::min(rez, ilosc), 0.0), trade::kCardPage);
    // A card that exists but could not be held refuses the line. An item without a card goes on
    // and can still be stored.
    if (m.card && !m.held) return -1;
    r = m.moved;
    // Stock is reserved before the line exists, so a failed append has to give the same amount
    // back while the posting lock is still held; otherwise the reservation would belong to no
    // line.
    if (!append_line(h, indeks, ilosc, {{"rezerwacja", Value(r, 3)}})) {
      trade::give_back_available(cx_, indeks, r, trade::kCardPage);
      return -1;
    }
    search_log(cx_, indeks, m.before.stan_dp, ilosc);
  }
  show();
  return r;
}

bool CustomerOrders::delete_line(uint32_t rekord) {
  store::Session& s = *cx_.session;
  if (!editable() || rekord == 0 || !trade::is_open(s, kLines)) return false;
  const auto it = std::find_if(robz_.begin(), robz_.end(),
                               [&](const OrderLine& l) { return l.rekord == rekord; });
  if (it == robz_.end()) return false;
  {
    trade::PostingLock lock(cx_);
    if (!lock.held()) return false;
    // give_back reads the current ZMP_O record, so it is handed over as a callback to run while
    // the line is still there.
    if (!delete_stored_line(rekord, [&] { give_back(cx_); })) return false;
  }
  show();
  return true;
}

bool CustomerOrders::delete_order() {
  if (!selected_) return false;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  {
    trade::PostingLock lock(cx_);
    if (!lock.held()) return false;
    if (!delete_stored_order(h, true, [&] { give_back(cx_); })) return false;
  }
  // The lists change only after the stored delete went through, so a refusal leaves the page as it
  // was. The selection is dropped because row_ would now point at the next order.
  roba_.erase(roba_.begin() + row_);
  row_ = -1;
  selected_ = found_ = false;
  robz_.clear();
  return true;
}

int CustomerOrders::top_up() {
  if (!selected_) return -1;
  store::Session& s = *cx_.session;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  bool more = false;
  {
    trade::PostingLock lock(cx_);
    if (!lock.held()) return 0;
    each_line(h, [&] {
      // What is still to reserve: 10 ordered, 4 realised and 2 reserved leave 4. A line realised
      // beyond its quantity gives 0, not a negative need.
      const double u = std::max(
          std::max(trade::num(s, kLines, "ilosc") - trade::num(s, kLines, "realizacja"), 0.0) -
              trade::num(s, kLines, "rezerwacja"),
          0.0);
      if (u <= 0) return;
      // The line is locked before stock is taken, so nothing is reserved for a line that cannot be
      // locked; such a line is passed over and the others go on.
      trade::RecordLock rl(s, kLines);
      if (!rl.held()) return;
      const double r =
          trade::take_available(cx_, trade::num(s, kLines, "indeks"), u, trade::kCardPage).moved;
      if (r <= 0) return;
      // moved may be less than the need, so the amount really taken is added, not u.
      s.replace(kLines,
                {{"rezerwacja", Value(trade::r3(trade::num(s, kLines, "rezerwacja") + r), 3)}});
      more = true;
    });
    s.flush();
  }
  show();
  return more ? 1 : 0;
}

std::optional<report::Document> order_document(Context& cx, const OrderHeader& h,
                                               const std::vector<OrderLine>& lines) {
  std::vector<PrintedLine> printed;
  for (const OrderLine& l : lines) printed.push_back({l.indeks, l.ilosc, l.cenar, {}});
  return order_printout(cx, "zam_o.xml", "ODB", h, printed, false);
}

bool order_pdf(Context& cx, const OrderHeader& h, const std::vector<OrderLine>& lines,
               const std::filesystem::path& file) {
  return order_pdf_of(cx, order_document(cx, h, lines), file);
}

bool order_print(Context& cx, const OrderHeader& h, const std::vector<OrderLine>& lines) {
  return trade::print_on_chosen(cx, [&] { return order_document(cx, h, lines); });
}

}  // namespace qel::contractors
