// The modal list "Pozycje gotowe do sprzedaży" (ask_zgot, handle zs_obj):
// the analysis at every activation, the chosen customer's positions, the
// automatic reservations and the shipping list. Choosing a customer puts
// its code into glob_odb and closes the window.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "sales/options/order_grids.h"

namespace Ui {
class AskZgot;
}

namespace qel::sales {

class AskZgotWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit AskZgotWindow(Context& cx);
  ~AskZgotWindow() override;

  Q_INVOKABLE void analyse();
  Q_INVOKABLE void choose();
  void show_customer();

 private:
  double current_customer();

  Context& cx_;
  std::unique_ptr<Ui::AskZgot> ui_;
  AliasGrid customers_, positions_;
};

}  // namespace qel::sales
