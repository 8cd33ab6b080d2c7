// The register of rejected operations and parts of a vehicle, spady: modal,
// Esc and "Rezygnacja" close it. The widgets and their wiring; the work is
// RejectedRegister's.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/workshop/rejected_register.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace Ui {
class SpadyWindow;
}

namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::service {

class SpadyWindow : public ui::Window {
  Q_OBJECT

 public:
  SpadyWindow(Context& cx, double pozycja, double zlecenie, std::string typ);
  ~SpadyWindow() override;

  RejectedRegister& model() { return model_; }
  ui::GridView* grid() const { return grid_; }

  void bt_przenies();
  void bt_drukuj();
  void show_row();

 private:
  Context& cx_;
  RejectedRegister model_;
  std::unique_ptr<Ui::SpadyWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
};

void register_spady(Registry& r);

}  // namespace qel::service
