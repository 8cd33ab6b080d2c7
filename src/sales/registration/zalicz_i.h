// zalicz_i ("Zaliczki do rozliczenia"): the open advances of one customer,
// from which the import of a sales invoice chooses those the invoice
// settles. The choice goes back in the caller's lp_zali (-1: given up) and
// tb_zali (amount, record in WPLATY, advance invoice number, description per
// chosen row); the window changes no table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/ui/window.h"

class QCheckBox;
class QPushButton;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::sales {

struct PickRow {
  std::string number;  // the advance invoice's number text
  Date date;
  double amount = 0;
  std::string opis;
  uint32_t rec = 0;  // 0: cannot be chosen (booked, not paid)
  double vat = 0;
  int ch = 0;  // 1 ticked, 0 not, -1 undecided
};

struct PickTotals {
  int chosen = 0;
  double sum = 0, vat = 0;
  std::string list;          // "number date; " per chosen row
  std::vector<size_t> rows;  // the chosen rows, in screen order
};

// The customer's "NEW" and "BLK" advances, oldest first, at most nine.
std::vector<PickRow> open_advances(Context& cx, double ktr);
PickTotals pick_totals(const std::vector<PickRow>& rows);

class ZaliczIWindow : public ui::Window {
  Q_OBJECT

 public:
  ZaliczIWindow(Context& cx, double ktr, double kwt);

  // The tick of row n (its box is "ch<n>").
  QCheckBox* check(int n) const;
  using ui::Window::check;
  const std::vector<PickRow>& rows() const { return rows_; }

  // Row n (from 1) decided: 1 ticked, 0 not.
  Q_INVOKABLE void tick(int n, int value);
  Q_INVOKABLE void gotowe();
  Q_INVOKABLE void rezygnacja();

 private:
  void recount();

  Context& cx_;
  double kwt_;
  std::vector<PickRow> rows_;
  bool showing_ = false;
};

void register_zalicz_i(Registry& r);

}  // namespace qel::sales
