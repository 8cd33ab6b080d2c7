// The card's page "Zakupy klienta": the customer's goods lines of the
// current warehouse in a period with their export, and the monthly totals
// of every warehouse over three calendar years as net sales, margin or
// discounts (the latter two for dispatchers). Rebuilt at every activation.
#pragma once

#include "contractors/card/card_page.h"
#include "contractors/card/purchases.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class PurchasesPage : public CardPage {
  Q_OBJECT

 public:
  PurchasesPage(Context& cx, double code, QWidget* parent = nullptr);

  QTableWidget* list() const { return list_; }
  QTableWidget* months() const { return months_; }
  const std::vector<PurchaseRow>& rows() const { return rows_; }
  Measure measure() const { return measure_; }

  void fill() override;  // an activation: the list and the monthly table
  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void generuj();
  Q_INVOKABLE void miara(char m);

 private:
  void show_months();

  bool built_ = false;
  Measure measure_ = Measure::Sales;
  std::vector<PurchaseRow> rows_;
  QTableWidget* list_ = nullptr;
  QTableWidget* months_ = nullptr;
};

// A date typed into a box ("" or unreadable: an empty date).
Date box_date(const ui::TextBox* b);
// The period boxes zak_od (30 days back) and zak_do (today) with their
// labels from column `col` of the layout's first row; the next column free.
int period_boxes(QGridLayout* lay, int col, Date today);

}  // namespace qel::contractors
