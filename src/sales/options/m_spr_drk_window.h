// The window "Drukowanie dokumentów" (m_spr_drk): the invoice with its three
// print options, the tax-free form, the customs list and the goods
// issue note of the sale open at the sales window. Each "Drukuj" leaves the
// window open; "Rezygnacja" or Esc closes it.
#pragma once
#include <memory>

#include "platform/ui/window.h"

namespace Ui {
class MSprDrk;
}
namespace qel {
class Context;
}

namespace qel::sales {

class MSprDrkWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit MSprDrkWindow(Context& cx);
  ~MSprDrkWindow() override;

  Q_INVOKABLE void drukuj_fakture();
  Q_INVOKABLE void drukuj_tax_free();
  Q_INVOKABLE void drukuj_spec_cel();
  Q_INVOKABLE void drukuj_wz();

 private:
  void price_choice();

  Context& cx_;
  std::unique_ptr<Ui::MSprDrk> ui_;
};

}  // namespace qel::sales
