// The confirmation of a purchase receipt line by line (dost_ptw), without
// its window: the lines in T_OB with the quantity typed as confirmed, the
// values of the shortages and surpluses at the 2-decimal purchase price,
// and the approval that writes the confirmed quantities and stamps the
// receipt. No stock moves.
//
// The approval needs Z or D, and stamps under the register entry's lock:
// a receipt confirmed meanwhile at another station is not confirmed again.
#pragma once

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

enum class ConfirmResult { confirmed, no_right, not_confirmed, confirmed_before, failed };

class DeliveryConfirmation {
 public:
  DeliveryConfirmation(Context& cx, double ne, Date dt, DateTime tm);
  ~DeliveryConfirmation();
  DeliveryConfirmation(const DeliveryConfirmation&) = delete;
  DeliveryConfirmation& operator=(const DeliveryConfirmation&) = delete;

  int rows() const;
  // The confirmed quantity of row `row` (from 1).
  void set_confirmed(int row, double qty);
  double confirmed(int row) const;
  // "Dostawa zgodna": every row confirmed at its posted quantity.
  void zgodna();
  void totals();
  double braki() const { return braki_; }
  double nadwyzki() const { return nadwyzki_; }
  // "Gotowe, zatwierdź dokument PZ".
  ConfirmResult zatwierdz();

 private:
  void load();

  Context& cx_;
  double ne_;
  Date dt_;
  DateTime tm_;
  double braki_ = 0, nadwyzki_ = 0;
};

}  // namespace qel::deliveries
