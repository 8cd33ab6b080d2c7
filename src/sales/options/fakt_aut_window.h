// The modal window "Faktury automatyczne" (fakt_aut): the customers whose
// reserved order lines are ready to invoice, the lines of the one in focus,
// and the issuing command that counts the invoices and issues none. Enter
// or a double click chooses the customer into glob_odb.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "sales/options/auto_invoices.h"
#include "sales/options/order_grids.h"

namespace Ui {
class FaktAut;
}

namespace qel::sales {

class FaktAutWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit FaktAutWindow(Context& cx);
  ~FaktAutWindow() override;

  // The opening refuses a user without the right S (told why).
  static bool allowed(Context& cx);

  Q_INVOKABLE void rebuild();
  void show_customer();

 private:
  AutoFilter filter(bool rebuilding) const;
  double current_customer();

  Context& cx_;
  std::unique_ptr<Ui::FaktAut> ui_;
  AliasGrid customers_, lines_;
  double shown_ = 0;
};

}  // namespace qel::sales
