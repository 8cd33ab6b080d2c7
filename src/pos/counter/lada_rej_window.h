// The payment dialog lada_rej ("Rejestracja paragonu"), built in code: the
// amount, the card part and the cash paid in, the cash part and the change
// (red when negative); "Rejestruj paragon" records the basket. Opened
// modally by the counter sale with the amount to pay.
#pragma once
#include "pos/counter/receipt_payment.h"
#include "shell/users/maly_form.h"

class QLabel;
class QPushButton;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}  // namespace qel::ui

namespace qel::pos {

class LadaRej : public shell::users::MalyForm {
  Q_OBJECT

 public:
  LadaRej(Context& cx, double amount, QWidget* parent = nullptr);

  const PaymentSplit& split() const { return split_; }
  QPushButton* bt_rej() const { return bt_rej_; }
  bool recorded() const { return recorded_; }

  Q_INVOKABLE void card_typed();
  Q_INVOKABLE void paid_typed();
  // "Rejestruj paragon": true when the receipt was recorded.
  Q_INVOKABLE bool rejestruj();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void show_split(bool keep_card, bool keep_paid);

  Context& cx_;
  PaymentSplit split_;
  QPushButton* bt_rej_ = nullptr;
  bool recorded_ = false;
};

void register_lada_rej(Registry& r);

}  // namespace qel::pos
