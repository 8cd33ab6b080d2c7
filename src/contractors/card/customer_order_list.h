// The orders page of the customer card: the customer's order headers of
// every warehouse (ZMA_O) with the lines of the chosen one (ZMP_O of the
// current warehouse), new headers and lines reserving stock at once, lines
// and orders deleted with their reservations given back, the lock toggle and
// the top-up of reservations.
//
// Locks: every change of stan_dp (a line's reservation, a top-up, a line or
// an order deleted) goes through the reservation routine under the card
// page's bound (trade/posting/reservation.h) and is made under the trade
// engine's PostingLock together with the change of the lines; a new header takes num_ewid under the
// header table's file lock (open_entry). A lock that does not come changes nothing.
//
// The work lists are kept here in memory, so other windows' lists of the
// same names never mix with the card's.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contractors/card/order_book.h"
#include "platform/core/date.h"
#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::contractors {

// The status column: "" (nothing outstanding), "ok" or "niezrealizowane",
// then two blanks and "otwarte" for an open order.
std::string order_status_text(const OrderHeader& h);

// Reservation proposed for a typed quantity, and the one stored: the
// smallest of the reservation, quantity and both stocks, never below 0 (the
// card page's bound).
double proposed_reservation(double ilosc, double stan, double stan_dp);
double stored_reservation(double rez, double ilosc, double stan, double stan_dp);

// Book and available stock of an item in the current warehouse; false (and
// zeros) without a stock card.
bool stock_of(Context& cx, double indeks, double& stan, double& stan_dp);

class CustomerOrders : public OrderBook {
 public:
  explicit CustomerOrders(Context& cx);

  const std::vector<OrderLine>& lines() const { return robz_; }

  // Stores a line of the selected order; an item 0 or a quantity of 0 or
  // less is not stored. Returns the reservation made, or -1 when refused.
  double add_line(double indeks, double ilosc, double rez);
  bool delete_line(uint32_t rekord);
  bool delete_order();
  // Tops up the selected order's reservations: 1 something more reserved,
  // 0 nothing, -1 refused (no order of the current warehouse).
  int top_up();

 private:
  void show() override;

  std::vector<OrderLine> robz_;
};

}  // namespace qel::contractors

namespace qel::contractors {

// The printout zam_o of an order (its lines as shown): lines without a price
// take the item's price at level "D" for the print only; net, VAT and gross
// totals in zz_netto, zz_vat, zz_brutto. The current folder and the goods
// table's record are the caller's again afterwards.
std::optional<report::Document> order_document(Context& cx, const OrderHeader& h,
                                               const std::vector<OrderLine>& lines);
bool order_pdf(Context& cx, const OrderHeader& h, const std::vector<OrderLine>& lines,
               const std::filesystem::path& file);
// To the printer the user picks in the print dialog.
bool order_print(Context& cx, const OrderHeader& h, const std::vector<OrderLine>& lines);

}  // namespace qel::contractors
