// The advances of an imported sale: the customer's open ("NEW") and
// unconfirmed ("BLK") payments counted after every reading, and the review
// in the advance window (zalicz_i) that chooses those the invoice settles.
// The choice travels in lp_zali and tb_zali to the sales posting.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::deliveries {

struct ImportAdvances {
  double ilosc_zal = 0;  // waiting for the review ("NEW" and "BLK")
  double suma_zal = 0, suma_vat = 0;
  std::string pole_op;  // the chosen ones' descriptions
  std::string box;      // "Zaliczki do rozliczenia"
};

// Counting for customer `code` (0 for a purchase file): lp_zali 0, the box.
ImportAdvances count_advances(Context& cx, double code);
// "Pokaż zaliczki" for a sales file of customer `code` and gross `brutto`.
void review_advances(Context& cx, double code, double brutto, ImportAdvances& a);
// The document text of the current WPL record.
std::string advance_document(Context& cx);

}  // namespace qel::deliveries
