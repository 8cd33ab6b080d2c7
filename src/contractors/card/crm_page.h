// The card's page "CRM": the customer's CRM records coloured by their
// state, the chosen one's text, and a new contact for an employee picked
// with get_prac (view and entry states). The card skips the activation
// that follows the picker, so a record being entered stays.
#pragma once
#include <functional>

#include "contractors/card/card_page.h"
#include "contractors/card/crm_contacts.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class CrmPage : public CardPage {
  Q_OBJECT

 public:
  // `mark` tells the card to skip its next activation of this page.
  CrmPage(Context& cx, double code, std::function<void()> mark, QWidget* parent = nullptr);

  QTableWidget* list() const { return list_; }
  QPlainTextEdit* text_box() const { return tresc_; }
  QCheckBox* done_box() const { return done_; }
  QLabel* status_label() const { return status_; }
  QLabel* employee_label() const { return prac_opis_; }
  const CrmContacts& data() const { return data_; }
  bool entering() const { return entry_; }

  void fill() override;  // an activation
  void load_row(int row);
  Q_INVOKABLE void nowy_zapis();
  Q_INVOKABLE void pracownik();
  Q_INVOKABLE void zapisz();

 private:
  void view_state();
  void show_list();
  void set_employee(double code, const std::string& name);

  std::function<void()> mark_;
  bool entry_ = false;
  double prac_ = 0;
  CrmContacts data_;
  QTableWidget* list_ = nullptr;
  QPlainTextEdit* tresc_ = nullptr;
  QCheckBox* done_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* prac_opis_ = nullptr;
};

}  // namespace qel::contractors
