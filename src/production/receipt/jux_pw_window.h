// The finished-goods receipt window jux_pw, "Przyjęcie wyrobu gotowego":
// modal; the operation's planned, received and ready quantities, the
// quantity of this receipt with its check (test_akt), the PW category and
// an optional contract, "Rejestruj". The layout is jux_pw_window.ui; the
// work is finished_goods.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "production/receipt/finished_goods.h"

namespace Ui {
class JuxPwWindow;
}
namespace qel {
class Registry;
}

namespace qel::production {

class JuxPwWindow : public ui::Window {
  Q_OBJECT

 public:
  JuxPwWindow(Context& cx, double zl, double op);
  ~JuxPwWindow() override;

  const ReceiptView& view() const { return view_; }
  Q_INVOKABLE void test_akt();
  Q_INVOKABLE void rejestruj();
  Q_INVOKABLE void kategoria();
  Q_INVOKABLE void kontrakt();

 private:
  double quantity() const;

  Context& cx_;
  std::unique_ptr<Ui::JuxPwWindow> ui_;
  ReceiptView view_;
  double knot_nr_ = 0;
  Date knot_dt_;
};

void register_jux_pw(Registry& r);

}  // namespace qel::production
