// Quick count of one item (rem_fast): the stock of one item of the current
// warehouse corrected at once by one RW or PW for the difference between
// its book stock and what should be there, posted to the card and the
// turnover; no stocktaking state is read or changed.
#pragma once
#include <string>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::stock {

class QuickCount {
 public:
  explicit QuickCount(Context& cx);
  ~QuickCount();
  QuickCount(const QuickCount&) = delete;
  QuickCount& operator=(const QuickCount&) = delete;

  // Shows the item: its cards, book stock and prices; the count starts equal.
  void pole_ref(double ind);
  // "Ma być" typed: the kind and quantity of the document follow.
  void set_target(double qty);
  // Asks, then writes the document; true when it was written.
  bool bt_save();

  double indeks = 0;
  std::string nazwa, kod_prod;
  bool counted = false;  // a card with a stock of its own: "Ma być" editable
  double stan = 0, cena_zak = 0, cena_det = 0, target = 0, quantity = 0;
  std::string kind = "RW";
  bool can_issue() const { return counted && quantity != 0; }
  std::string button_caption() const { return "Wystaw " + kind; }

 private:
  Context& cx_;
  bool own_line_ = false;  // the DOK work line is this window's cursor
};

// The right needed: R or D; tells the user otherwise.
bool may_quick_count(Context& cx);
void register_rem_fast(Registry& r);

}  // namespace qel::stock
