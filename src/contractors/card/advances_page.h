// The card's page "Zaliczki klienta": the customer's advances, a new one in
// złoty or a currency, deletion while unconfirmed, and for users with A the
// status stepped by a double click and the advance-invoice data corrected
// after a right click. While an advance is entered the card's "Popraw" is
// off. The work is advances.h's.
#pragma once
#include <vector>

#include "contractors/card/card_page.h"
#include "contractors/records/advances.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class AdvancesPage : public CardPage {
  Q_OBJECT

 public:
  AdvancesPage(Context& cx, double code, QPushButton* card_edit, QWidget* parent = nullptr);

  const std::vector<Advance>& advances() const { return list_rows_; }
  QTableWidget* list() const { return list_; }

  void fill() override;  // the page's first activation
  Q_INVOKABLE void nowa();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void status();          // a double click on the status box
  void popraw_pole(const char* box);  // a right click on an advance-invoice or VAT box

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void show_advance(int row);
  void entry(bool on);
  void write_back(const char* box);
  bool administrator() const;
  int current() const;

  QPushButton* card_edit_;
  std::vector<Advance> list_rows_;
  QTableWidget* list_ = nullptr;
};

}  // namespace qel::contractors
