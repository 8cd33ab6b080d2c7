// The payment of a counter receipt (lada_rej): the split of the amount
// between card and cash with the change, and the recording of the basket LDA
// as receipt lines of PAR, each lowering its card's available stock at once.
//
// Locks: PAR's and MG's file locks for the whole receipt, so that it is
// recorded whole or not at all; under them the receipt's key is found free
// (a seller's id already used moves on a second), each stan_dp is read anew
// and written, and the lines are appended.
#pragma once
#include <string>

#include "platform/core/context.h"
#include "platform/core/date.h"

namespace qel::pos {

struct PaymentSplit {
  double amount = 0, card = 0, cash = 0, paid = 0, change = 0;
  bool enabled = true;

  explicit PaymentSplit(double a) : amount(a), cash(a), paid(a) {}
  void set_card(double v);
  void set_paid(double v);
  // "K"/"k" all on the card, "G"/"g" all in cash; other keys change nothing.
  void key(char k);

 private:
  void follow_paid();
};

// YYMMDDhhmmss.
std::string receipt_id(DateTime t);
// The fiscal line's text: index, blank, name, dots, exactly 40 characters.
std::string fiscal_text(double indeks, const std::string& nazwa);

// Records the basket with the card part; the basket is emptied. False with
// nothing written when the basket is empty or the lock could not be had.
bool record_receipt(Context& cx, double card);

}  // namespace qel::pos
