// zal_odb: the advances of one customer for the customer-orders window, a
// smaller twin of the card's advances page (the amount typed in its own
// currency, no VAT, rate or invoice corrections). Modal, no close box.
#pragma once
#include <vector>

#include "contractors/records/advances.h"
#include "platform/ui/window.h"

class QPushButton;
class QTableWidget;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class ZalOdbWindow : public ui::Window {
  Q_OBJECT

 public:
  ZalOdbWindow(Context& cx, double kd, QWidget* parent = nullptr);

  QTableWidget* list() const { return list_; }
  const std::vector<Advance>& advances() const { return rows_; }

  Q_INVOKABLE void nowa();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();

 private:
  void fill();
  void show_advance(int row);
  void entry(bool on);

  Context& cx_;
  double kd_;
  std::vector<Advance> rows_;
  QTableWidget* list_ = nullptr;
};

void register_zal_odb(Registry& r);

}  // namespace qel::contractors
