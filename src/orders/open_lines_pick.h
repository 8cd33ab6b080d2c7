// The choice of a customer's open order lines ("ZM") or uninvoiced issue-note
// lines ("WZ") for the document being edited (pok_zam), with no display. The
// caller fills the cursor ROBZ (tags 1 index, 2 entry number, 3 date) and
// declares glob_rej and new_cen private; the choice only marks rows in
// `subkonto`, filters on one order or note, shows a row's stock and says
// through glob_rej (-1: take the marks) and new_cen ("N": the stored prices)
// what the caller is to take.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::orders {

inline constexpr const char* kPicked = "ROBZ";

class OpenLinesPick {
 public:
  OpenLinesPick(Context& cx, std::string tpz, double ktr);

  bool order_mode() const { return tpz_ == "ZM"; }
  // "Niezrealizowane zamówienia klienta - [12]   names".
  std::string caption() const;
  std::string price_box_caption() const;

  // Enter: the mark of row `rec` switched between 1 and 0.
  void toggle(uint32_t rec);
  // "+" / "-": every row the filter shows; row `rec` stays current.
  void mark_all(bool on, uint32_t rec);
  // A double click: the one-order filter on row `rec`'s entry number, or off.
  void double_click(uint32_t rec);
  bool filtered() const { return filtered_; }
  // Header clicks: 1-3 by index, 8 by date, 9 and 10 by entry number.
  void sort_by_column(int column);
  // A right click: the stock message of row `rec`'s goods.
  void show_stock(uint32_t rec);
  // The "Zamówienie" column of a row (`reference` false) and "Zam.ktr"
  // (true): the order's number and the customer's reference; for an
  // issue-note line the note's number and nothing.
  std::string source_text(double ne, Date dt, const std::string& godz, bool reference) const;

  // "Pobierz zaznaczone do faktury": true when the window closes.
  bool take(bool stored_prices);
  // "Rezygnacja": the shown rows unmarked.
  void cancel();

 private:
  void set_filter(double ne);

  Context& cx_;
  std::string tpz_;
  double ktr_;
  bool filtered_ = false;
};

}  // namespace qel::orders
