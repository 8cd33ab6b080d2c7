// The window "Potwierdzenie dostawy" over delivery_confirmation.h: modal,
// opened by the archive of purchase receipts; only "Ilość potw." is typed.
#pragma once
#include <memory>

#include "deliveries/delivery_confirmation.h"
#include "platform/ui/window.h"

class QTableWidget;

namespace qel {
class Registry;
}

namespace Ui {
class DostPtw;
}

namespace qel::deliveries {

class DostPtwWindow : public ui::Window {
  Q_OBJECT

 public:
  DostPtwWindow(Context& cx, double ne, Date dt, DateTime tm);
  ~DostPtwWindow() override;

  DeliveryConfirmation& model() { return model_; }
  QTableWidget* grid() const;
  void zgodna();
  void zatwierdz();

 private:
  void show_rows();
  void show_totals();

  Context& cx_;
  DeliveryConfirmation model_;
  std::unique_ptr<Ui::DostPtw> ui_;
  bool filling_ = false;
};

void register_dost_ptw(Registry& r);

}  // namespace qel::deliveries
