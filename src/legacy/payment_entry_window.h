// The payment entry window, class rej_zapl of the library: the kind (KP
// wpłata, KW wypłata), amount, contractor, description, the payment form
// with what it makes of the date, basis and till, and two save buttons.
// The older invoicing's storing of the payment is not here: once a save
// button's checks pass, the window says the option is not available.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "legacy/payment_entry.h"
#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "shell/users/maly_form.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class PaymentEntryForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit PaymentEntryForm(Context& cx, QWidget* parent = nullptr);

  void choose_kind(int n);  // opc_rodzaj
  void choose_form(int n);  // opc_forma
  void save(bool print);    // comm_zap2 (print) and comm_zap1

 private:
  CashKind kind() const;

  Context& cx_;
  ui::OptionGroup* rodzaj_ = nullptr;
  ui::OptionGroup* forma_ = nullptr;
  QLabel* lab_kpw_ = nullptr;
  QLabel* lab_forma_ = nullptr;
  ui::TextBox* kwota_ = nullptr;
  ui::TextBox* kontrahent_ = nullptr;
  ui::TextBox* opis_ = nullptr;
  ui::TextBox* data_ = nullptr;
  ui::TextBox* numer_ = nullptr;
  QSpinBox* nr_kasy_ = nullptr;
  QPushButton* zap2_ = nullptr;
};

}  // namespace qel::legacy
