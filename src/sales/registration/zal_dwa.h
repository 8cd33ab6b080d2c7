// zal_dwa: one advance of WPLATY split into two whose amounts add up to it,
// the VAT shared in the same proportion; both parts keep every other value
// (status "NEW", the advance invoice's number), so both can be settled apart.
//
// Locks: the record is re-read under its record lock at the confirmation;
// one no longer "NEW", or changed since the opening, is left as it is.
#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/window.h"

class QPushButton;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::sales {

// The advance as the dialog shows it: amount and VAT in its own currency.
struct SplitAdvance {
  uint32_t rec = 0;
  bool found = false;
  std::string currency;  // "PLN" or the advance's currency
  double amount = 0;     // A1
  double vat = 0;        // V1
};

// The parts for a first part of `first` (A2).
struct SplitParts {
  double first_vat = 0;  // V2
  double rest = 0;       // A3
  double rest_vat = 0;   // V3
  bool valid = false;
};

SplitAdvance read_split_advance(Context& cx, uint32_t rec);
SplitParts split_parts(double amount, double vat, double first);
// The split written: the record becomes the first part, a new record the
// second. False (told) when it is no longer as the dialog read it.
bool split_advance(Context& cx, const SplitAdvance& seen, double first);

class ZalDwaWindow : public ui::Window {
  Q_OBJECT

 public:
  // `first` above 0: the first part typed at the opening and, without a
  // display, confirmed at the first activation when the split is valid.
  ZalDwaWindow(Context& cx, uint32_t rec, double first = 0);

  Q_INVOKABLE void recount();
  Q_INVOKABLE void zatwierdzam();

 protected:
  void activated() override;

 private:
  double typed() const;

  Context& cx_;
  SplitAdvance adv_;
  double preset_ = 0;
};

void register_zal_dwa(Registry& r);

}  // namespace qel::sales
